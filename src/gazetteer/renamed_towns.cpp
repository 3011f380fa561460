// The renamings are those of the towns' histories as the encyclopaedias
// record them (the Great Soviet Encyclopedia, 3rd edition, for the Soviet
// names; the decrees of 1990 to 2019 for the names given back), and as
// GeoNames keeps them among a town's historical alternate names. A name that
// belongs to two towns (Калининград was also the name of Королёв; Ставрополь
// of Тольятти before 1964) is left out, so that a search never mixes them.
#include "gazetteer/renamed_towns.h"

#include <array>

#include "text/cp866.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;

template <std::size_t N>
using Names = std::array<std::string_view, N>;

constexpr Names<4> kPetersburg = {"Санкт-Петербург"_cp, "Петроград"_cp, "Ленинград"_cp, "Сkт-Петербург"_cp};
constexpr Names<2> kYekaterinburg = {"Екатеринбург"_cp, "Свердловск"_cp};
constexpr Names<3> kNizhnyNovgorod = {"Нижний Новгород"_cp, "Горький"_cp, "Нижн.Новгор."_cp};
constexpr Names<2> kSamara = {"Самара"_cp, "Куйбышев"_cp};
constexpr Names<2> kTver = {"Тверь"_cp, "Калинин"_cp};
constexpr Names<3> kBishkek = {"Бишкек"_cp, "Пишпек"_cp, "Фрунзе"_cp};
constexpr Names<3> kAlmaty = {"Алматы"_cp, "Верный"_cp, "Алма-Ата"_cp};
constexpr Names<3> kVolgograd = {"Волгоград"_cp, "Царицын"_cp, "Сталинград"_cp};
constexpr Names<2> kPerm = {"Пермь"_cp, "Молотов"_cp};
constexpr Names<2> kOrenburg = {"Оренбург"_cp, "Чкалов"_cp};
constexpr Names<3> kVladikavkaz = {"Владикавказ"_cp, "Орджоникидзе"_cp, "Дзауджикау"_cp};
constexpr Names<2> kUlyanovsk = {"Ульяновск"_cp, "Симбирск"_cp};
constexpr Names<2> kKirov = {"Киров"_cp, "Вятка"_cp};
constexpr Names<2> kIzhevsk = {"Ижевск"_cp, "Устинов"_cp};
constexpr Names<2> kChelny = {"Набережные Челны"_cp, "Брежнев"_cp};
constexpr Names<3> kRybinsk = {"Рыбинск"_cp, "Щербаков"_cp, "Андропов"_cp};
constexpr Names<2> kSergievPosad = {"Сергиев Посад"_cp, "Загорск"_cp};
constexpr Names<2> kNovosibirsk = {"Новосибирск"_cp, "Новониколаевск"_cp};
constexpr Names<2> kNovokuznetsk = {"Новокузнецк"_cp, "Сталинск"_cp};
constexpr Names<2> kKemerovo = {"Кемерово"_cp, "Щегловск"_cp};
constexpr Names<2> kUlanUde = {"Улан-Удэ"_cp, "Верхнеудинск"_cp};
constexpr Names<2> kSyktyvkar = {"Сыктывкар"_cp, "Усть-Сысольск"_cp};
constexpr Names<2> kYoshkarOla = {"Йошкар-Ола"_cp, "Краснококшайск"_cp};
constexpr Names<3> kPushkin = {"Пушкин"_cp, "Царское Село"_cp, "Детское Село"_cp};
constexpr Names<2> kKaliningrad = {"Калининград"_cp, "Кёнигсберг"_cp};
constexpr Names<3> kDnipro = {"Днепр"_cp, "Екатеринослав"_cp, "Днепропетровск"_cp};
constexpr Names<3> kDonetsk = {"Донецк"_cp, "Юзовка"_cp, "Сталино"_cp};
constexpr Names<2> kLuhansk = {"Луганск"_cp, "Ворошиловград"_cp};
constexpr Names<2> kMariupol = {"Мариуполь"_cp, "Жданов"_cp};
constexpr Names<2> kZaporizhzhia = {"Запорожье"_cp, "Александровск"_cp};
constexpr Names<2> kDushanbe = {"Душанбе"_cp, "Сталинабад"_cp};
constexpr Names<2> kKhujand = {"Худжанд"_cp, "Ленинабад"_cp};
constexpr Names<3> kGyumri = {"Гюмри"_cp, "Александрополь"_cp, "Ленинакан"_cp};
constexpr Names<3> kGanja = {"Гянджа"_cp, "Елизаветполь"_cp, "Кировабад"_cp};
constexpr Names<5> kAstana = {"Астана"_cp, "Акмолинск"_cp, "Целиноград"_cp, "Акмола"_cp, "Нур-Султан"_cp};
constexpr Names<2> kSemey = {"Семей"_cp, "Семипалатинск"_cp};
constexpr Names<2> kShymkent = {"Шымкент"_cp, "Чимкент"_cp};
constexpr Names<2> kAtyrau = {"Атырау"_cp, "Гурьев"_cp};
constexpr Names<2> kAktobe = {"Актобе"_cp, "Актюбинск"_cp};
constexpr Names<2> kTurkmenbashi = {"Туркменбаши"_cp, "Красноводск"_cp};
constexpr Names<2> kAshgabat = {"Ашхабад"_cp, "Полторацк"_cp};
constexpr Names<2> kTbilisi = {"Тбилиси"_cp, "Тифлис"_cp};
constexpr Names<2> kMakhachkala = {"Махачкала"_cp, "Петровск-Порт"_cp};

constexpr std::array<TownNames, 43> kTowns = {
    kPetersburg, kYekaterinburg, kNizhnyNovgorod, kSamara,      kTver,       kBishkek,      kAlmaty,
    kVolgograd,  kPerm,          kOrenburg,       kVladikavkaz, kUlyanovsk,  kKirov,        kIzhevsk,
    kChelny,     kRybinsk,       kSergievPosad,   kNovosibirsk, kNovokuznetsk, kKemerovo,   kUlanUde,
    kSyktyvkar,  kYoshkarOla,    kPushkin,        kKaliningrad, kDnipro,     kDonetsk,      kLuhansk,
    kMariupol,   kZaporizhzhia,  kDushanbe,       kKhujand,     kGyumri,     kGanja,        kAstana,
    kSemey,      kShymkent,      kAtyrau,         kAktobe,      kTurkmenbashi, kAshgabat,   kTbilisi,
    kMakhachkala};

}  // namespace

std::span<const TownNames> RenamedTowns() { return kTowns; }

}  // namespace orvel::gazetteer
