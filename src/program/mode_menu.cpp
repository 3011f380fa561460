/*
 * Asks what to do with the listed chart and, unless the birth time is to be changed, adds a block
 * of heading lines to each of the twelve house files. ModeMenu leaves the answer in display_mode
 * and returns the next stage. AppendHouseHeadings walks the table of HouseHeadings once and starts
 * a new file wherever the house number changes, so the order of the table decides what is written
 * where.
 */
#include "program/mode_menu.h"

#include <string>

#include "console/console.h"
#include "console/files.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Lines of one house must stand next to each other: a house split in two would have
// its file opened twice, and its headings would no longer be one block.
const std::vector<std::pair<int, std::string_view>>& HouseHeadings() {
  // Written exactly as they stand, with their spaces and the Latin letters
  // among the Cyrillic ones.
  static const std::vector<std::pair<int, std::string_view>> kHeadings = {
    {1, "                             I-Й   ДОМ                       "_cp},
    {1, "    СУДЬБА, ОТНОШЕНИЕ к ЖИЗНИ, РЕАКЦИЯ на ОКРУЖАЮЩУЮ СРЕДУ,"_cp},
    {1, "              ОБЛИК, ЭНЕРГЕТИКА ОРГАНИЗМА"_cp},
    {2, "                                II-Й  ДОМ                    "_cp},
    {2, "        ФИНАНСЫ, ДВИЖИМОЕ  ИМУЩЕСТВО,  МАТЕРИАЛЬНОЕ  СОСТОЯНИЕ"_cp},
    {3, "                            III-Й  ДОМ                           "_cp},
    {3, "                  РОДСТВЕННИКИ,  БРАТЬЯ,  СЕСТРЫ,  КОРОТКИЕ  ПОЕЗДКИ"_cp},
    {3, "     СОСЕДИ, СВЯЗИ, БЛИЗКИЕ  КОНТАКТЫ,  НАЧАЛЬНОЕ  ОБРАЗОВАНИЕ,  ИНТЕЛЛЕКТ"_cp},
    {4, "                             IV-Й  ДОМ                                "_cp},
    {4, "        ДОМ,  СЕМЬЯ,  РОДИТЕЛИ,  ВОСПИТАНИЕ,  НЕДВИЖИМОЕ  ИМУЩЕСТВО          "_cp},
    {4, "              ЭМОЦИОНАЛЬНЫЕ  ПРОЯBЛЕНИЯ,  ПОДСОЗНАНИЕ                      "_cp},
    {5, "                             V-Й  ДОМ                                    "_cp},
    {5, "       ТВОРЧЕСТВО,  ЛЮБОВЬ,  РАЗВЛЕЧЕНИЯ, (АЗАРТНЫЕ)  ИГРЫ, ХОББИ,"_cp},
    {5, "                  ДЕТИ,  ОТНОШЕНИЯ  С  НИМИ                      "_cp},
    {6, "                               VI-Й  ДОМ                           "_cp},
    {6, "    СЛУЖБА,  ДОЛГ,  РАБОТА  ПО  НЕОБХОДИМОСТИ,  ОТНОШЕНИЯ  С  КОЛЛЕГАМИ "_cp},
    {6, "        ПРОФЕССИОНАЛЬНЫЕ  ЗАБОЛЕВАНИЯ. ДОМАШНИЕ  ЖИВОТНЫЕ         "_cp},
    {6, "                ЗДОРОВЬЕ,  ЛИЧНАЯ  ДИЕТА  И  ГИГИЕНА"_cp},
    {7, "                                VII-Й  ДОМ                         "_cp},
    {7, "   БРАК,  ДЕЛОВЫЕ  ПАРТНЕРЫ,  ДОГОВОРА. ЯВНЫЕ  ВРАГИ, СУДЕБНЫЕ  ПРОЦЕССЫ"_cp},
    {8, "                                VIII-Й  ДОМ                         "_cp},
    {8, "  ЭКСТРЕМАЛЬНЫЕ  СИТУАЦИИ,  ОПАСНОСТИ,  НАСЛЕДСТВО,  ДЕНЬГИ  ПАРТНЕРОВ       "_cp},
    {8, "             МИСТИЧЕСКИЕ  И  ОККУЛЬТНЫЕ   СПОСОБНОСТИ                         "_cp},
    {8, "           КОЛЛЕКТИВНЫЕ  МАТЕРИАЛЬНЫЕ  И  ЭНЕРГЕТИЧЕСКИЕ  РЕСУРСЫ"_cp},
    {9, "                               IX-Й  ДОМ                      "_cp},
    {9, "   РЕЛИГИЯ,  ВЕРА,  ФИЛОСОФИЯ,  ВЫСШЕЕ ОБРАЗОВАНИЕ,  СТИЛЬ ВЗАИМООТНОШЕНИЙ"_cp},
    {9, " C ИДЕАЛОМ,  ДАЛЬНИЕ ПУТЕШЕСТВИЯ,  ЭМИГРАЦИЯ"_cp},
    {10, "                                 X-Й  ДОМ                              "_cp},
    {10, "               КАРЬЕРА, ЦЕЛЬ  ЖИЗНИ,  ОБЩЕСТВЕННОЕ  ПОЛОЖЕНИЕ"_cp},
    {10, "   НАГРАДЫ,  ПОЧЕСТИ,  ОТНОШЕНИЯ  С  ВЫШЕСТОЯЩИМИ  ИНСТАНЦИЯМИ"_cp},
    {11, "                                 XI-Й  ДОМ                  "_cp},
    {11, "     ОБЩЕСТВЕННЫЕ  ОРГАНИЗАЦИИ,  ЕДИНОМЫШЛЕННИКИ,  ДРУЗЬЯ,  ПРОЕКТЫ"_cp},
    {12, "                                  XII-Й  ДОМ                   "_cp},
    {12, "     ТАЙНЫ,  ТАЙНЫЕ  ВРАГИ. ОГРАНИЧЕНИЕ  СВОБОДЫ,  УЕДИНЕНИЕ.  КАРМА"_cp},
    {12, " ДИКАЯ  ПРИРОДА  И  ДИКИЕ  ЖИВОТНЫЕ. СЛУЖБА  В  ТАЙНЫХ  ОРГАНИЗАЦИЯХ"_cp},
  };
  return kHeadings;
}

void AppendHouseHeadings() {
  const auto& headings = HouseHeadings();
  // The outer loop has no step of its own; the inner loop moves the iterator, and each outer round
  // begins at the first line of a new house.
  for (auto line = headings.begin(); line != headings.end();) {
    // A house's lines are one block of its file, held against other
    // processes from the first to the last.
    const int house = line->first;
    // The number is copied because the iterator moves on while the file is being written.
    ReportFile file(std::to_string(house) + ".PRN", FileMode::kAppend);
    // For house 1 this writes three lines to 1.PRN and stops at the first line of house 2. The
    // test for the end comes first, since after the last line of house 12 there is no entry left
    // to read.
    for (; line != headings.end() && line->first == house; ++line) file.out().Text(line->second).EndLine();
    // Closed before the next round opens another file, so this function holds one house file at a
    // time.
    file.Close();
  }
}

Stage ModeMenu() {
  ChartState& c = chart;
  // The menu continues the line where the listing stopped.
  console::Out().Text(
      " ГОД (COЛHЦE) = 1, MECЯЦ (ЛYHA) = 2,  ДЕНЬ (ASC) = 3,  АФЕТИКА = ENTER или 0,         (синастрический) ГОРОСКОП = 4"_cp);
  c.display_mode = console::InputNumber("  ИЗМЕНИТЬ ВРЕМЯ = 5 "_cp, console::Question::kNo);
  // Leaving before the headings are written means that repeated changes of the time add nothing to
  // the house files.
  if (c.display_mode == DisplayMode::kChangeTime) return Stage::kTimePrompt;
  // Every answer other than the change of time comes here, even a number that the menu does not
  // offer.
  AppendHouseHeadings();
  return Stage::kDispatch;
}

}  // namespace orvel
