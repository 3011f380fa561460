// The region menu: 24 fixed lines of place labels with their codes, and
// the code prompt after the last line.
#include "gazetteer/region_menu.h"

#include <array>
#include <vector>

#include "console/console.h"
#include "gazetteer/atlas_search.h"
#include "gazetteer/town_screens.h"
#include "text/cp866.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;

// Several labels mix Latin letters into Cyrillic words ("TAТАPСТАН",
// "Сkт-Петербург", "CШA"); they are kept exactly so.
constexpr std::array<std::string_view, 24> kMenuLines = {
    "АЗЕРБАЙДЖАН 105 Грозный     56 Красноярск   46 Пермь 57 TAТАPСТАН БАШКИPИЯ 12"_cp,
    "АЗИЯ        118 ГРУЗИЯ      91 КPАСHОЯP KP  83 ПЕPМСКАЯ ОБЛ. 81  Ташкент   93"_cp,
    "Алма-Ата     90 Душанбе    115 Курган       98 Петрозаводск  24  Тбилиси   87"_cp,
    "АРМЕНИЯ       9 ЕВРОПА     107 Курск        42 Петроп.-Камч. 73  Тверь     40"_cp,
    "Архангельск  11 Екатеринбург 2 Кызыл       101 Рига          76 ТУЛЬСК ОБЛ 82"_cp,
    "Астрахань    53 Ереван      14 ЛЕHИHГP ОБЛ  21 РОСТОВ. ОБЛ   22  Тула      10"_cp,
    "Ашхабад      97 Иваново     26 Липецк       47 Ростов-н-Дону 19  Тюмень    64"_cp,
    "Баку         89 Ижевск      96 Магадан      58 Рязань        35  ТЮМЕН.ОБЛ 84"_cp,
    "Барнаул      45 Иркутск     67 Махачкала    38 Самара        52  УЗБЕК-АH 109"_cp,
    "БЕЛАРУСЬ  104 ИPКУТСКАЯ ОБЛ 78 Минск         4 САМАРСКАЯ ОБЛ 94  УКРАИНА   85"_cp,
    "Белгород    116 Йошкар-ола  27 Москов.обл  103 Сkт-Петербург  1  Улан-Уде  66"_cp,
    "Бишкек       92 Казань      51 Мурманск     23 Саранск       37  Ульяновск 95"_cp,
    "Брянск       32 КАЗАХСТАH   60 Нальчик      54 Cаратов       15  Уфа       59"_cp,
    "ВЕЛИКОБРИТ  110 Калининград 30 Нижн.Новгор. 50 САРАТОВСКАЯ   80  ФРАНЦИЯ  111"_cp,
    "ВСЕ СТОЛИЦЫ 112 Калуга      31 Новгород     29 СВЕPДЛ. ОБЛ   88  Хабаровск 71"_cp,
    "Вильнюс      77 Кемерово    61 Новосибирск  62 Смоленск      41  Чебоксары 34"_cp,
    "Владивосток  72 КЕМЕPОВ ОБЛ 102 НОВОСИБ.OБЛ 70 Москва         6  Челябинск 28"_cp,
    "Владикавказ  55 Киев        20 Oмск          7 Cтаврополь    17 ЧЕЛЯБ ОБЛ 114"_cp,
    "Владимир     36 Киров       48 ОМСКАЯ ОБЛ   68 СТАВPОПОЛЬЕ   79  Чита      65"_cp,
    "Волгоград    16 Кишинев     86 Орел         33 CШA          119  Элиста    49"_cp,
    "ВОЛГОГР.ОБЛ 113 КОМИ       106 Оренбург     99 Сыктывкар     25  Южно-Сах. 74"_cp,
    "Вологда      18 Кострома    38 ОРЕНБ. ОБЛ    5 Таллин        75  Якутск    69"_cp,
    "Воронеж      43 Краснодар   13 Пенза         8 Тамбов        44  Ярославль 39"_cp,
    "ГЕРМАНИЯ    108 КРАСНОД КРАЙ 3 Псков  27 Томск 63"_cp,
};

}  // namespace

std::span<const std::string_view> RegionMenuLines() { return kMenuLines; }

std::string RegionLabel(float region_code, float town_number) {
  // A label is the run of words before its code.
  std::vector<std::string> labels;
  for (LabelledNumber& n : LabelledNumbers(kMenuLines))
    if (std::stof(std::string(n.number)) == region_code) labels.push_back(std::move(n.label));
  if (labels.empty()) return "";
  return labels[town_number == 2 && labels.size() > 1 ? 1 : 0];
}

RegionAnswer RegionMenu() {
  for (std::size_t i = 0; i + 1 < kMenuLines.size(); ++i) console::Out().Text(kMenuLines[i]).EndLine();
  console::Out().Text(kMenuLines.back());
  return AskRegion(" ВВЕДИТЕ КОД, ЗАТЕМ <ENTER> "_cp);
}

}  // namespace orvel::gazetteer
