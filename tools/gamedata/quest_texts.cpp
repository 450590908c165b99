// The demo quests: one sectioned text file per quest.
#include "tools/gamedata/quest_texts.h"

#include <string>

#include "tools/gamedata/sectioned_text_writer.h"

namespace gamedata {
namespace {

NamedFile Quest(const char* name, const SectionedTextWriter& text) {
    return {std::string("quests/") + name + ".dmq", text.Write().value()};
}

}  // namespace

std::vector<NamedFile> QuestFiles() {
    std::vector<NamedFile> files;
    files.push_back(
        Quest(kDemoQuestWolves, SectionedTextWriter()
                                    .Section(u"general")
                                    .Key(u"name_eng", u"Wolf hunt")
                                    .Key(u"name_rus", u"Охота на волков")
                                    .Section(u"stage1")
                                    .Key(u"name_eng", u"Drive the wolves off the road, ^n.")
                                    .Key(u"name_rus", u"Прогони волков с дороги, ^n.")
                                    .Key(u"marker", u"10,11:0")
                                    .Key(u"counter1_eng", u"Wolves")
                                    .Key(u"counter1_rus", u"Волки")
                                    .Section(u"stage2")
                                    .Key(u"name_eng", u"Tell the old hunter the road is safe.")
                                    .Key(u"name_rus", u"Скажи старому охотнику, что дорога безопасна.")
                                    .Key(u"marker", u"10,10:0")
                                    .Section(u"dialogs")
                                    .Key(u"dlg1_eng", u"Wolves stalk the road.%nWill you drive them off?")
                                    .Key(u"dlg1_rus", u"Волки рыщут у дороги.%nПрогонишь их?")
                                    .Key(u"dlg2_eng", u"The road is safe again. Take this.")
                                    .Key(u"dlg2_rus", u"Дорога снова безопасна. Возьми это.")
                                    .Line(u"")));
    files.push_back(Quest(kDemoQuestLetters, SectionedTextWriter()
                                                 .Section(u"general")
                                                 .Key(u"name_eng", u"The lost letters")
                                                 .Key(u"name_rus", u"Потерянные письма")
                                                 .Section(u"stage1")
                                                 .Key(u"name_eng", u"Gather the letters and their seals.")
                                                 .Key(u"name_rus", u"Собери письма и их печати.")
                                                 .Key(u"marker", u"11,10:0")
                                                 .Key(u"counter1_eng", u"Letters")
                                                 .Key(u"counter1_rus", u"Письма")
                                                 .Key(u"counter2_eng", u"Seals")
                                                 .Key(u"counter2_rus", u"Печати")
                                                 .Section(u"stage2")
                                                 .Key(u"name_eng", u"Bring them home.")
                                                 .Key(u"name_rus", u"Принеси их домой.")
                                                 .Section(u"dialogs")
                                                 .Key(u"dlg1_eng", u"Someone lost the mail.")
                                                 .Key(u"dlg1_rus", u"Кто-то потерял почту.")
                                                 .Line(u"")));
    std::u16string tale_eng, tale_rus;
    for (int i = 0; i < 12; ++i) {
        tale_eng += u"The old road ran east past the river and down into the cellars.%n";
        tale_rus += u"Старая дорога шла на восток мимо реки и вниз, в подвалы.%n";
    }
    files.push_back(Quest(kDemoQuestRoad, SectionedTextWriter()
                                              .Section(u"general")
                                              .Key(u"name_eng", u"The old road")
                                              .Key(u"name_rus", u"Старая дорога")
                                              .Section(u"stage1")
                                              .Key(u"name_eng", u"Find the road's five milestones.")
                                              .Key(u"name_rus", u"Найди пять верстовых камней.")
                                              .Key(u"marker", u"12,10:0")
                                              .Key(u"counter1_eng", u"First stone")
                                              .Key(u"counter1_rus", u"Первый камень")
                                              .Key(u"counter2_eng", u"Second stone")
                                              .Key(u"counter2_rus", u"Второй камень")
                                              .Key(u"counter3_eng", u"Third stone")
                                              .Key(u"counter3_rus", u"Третий камень")
                                              .Key(u"counter4_eng", u"Fourth stone")
                                              .Key(u"counter4_rus", u"Четвёртый камень")
                                              .Key(u"counter5_eng", u"Fifth stone")
                                              .Key(u"counter5_rus", u"Пятый камень")
                                              .Section(u"stage2")
                                              .Key(u"name_eng", u"Follow the road further east.")
                                              .Key(u"name_rus", u"Иди по дороге дальше на восток.")
                                              .Key(u"marker", u"13,10:0")
                                              .Section(u"stage3")
                                              .Key(u"name_eng", u"Go down into the cellar.")
                                              .Key(u"name_rus", u"Спустись в подвал.")
                                              .Key(u"marker", u"10,10:1")
                                              .Section(u"dialogs")
                                              .Key(u"dlg1_eng", tale_eng + u"Will you walk it?")
                                              .Key(u"dlg1_rus", tale_rus + u"Пройдёшь по ней?")
                                              .Key(u"dlg2_eng", u"You walked the whole road.")
                                              .Key(u"dlg2_rus", u"Ты прошёл всю дорогу.")
                                              .Line(u"")));
    return files;
}

}  // namespace gamedata
