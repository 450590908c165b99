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
    files.push_back(Quest(kDemoQuestWolves,
                          SectionedTextWriter()
                              .Section(u"general")
                              .Key(u"name_eng", u"Wolf hunt")
                              .Key(u"name_rus", u"Охота на волков")
                              .Section(u"stage1")
                              .Key(u"name_eng", u"Hunt down a wolf by the village, ^n.")
                              .Key(u"name_rus", u"Выследи волка у деревни, ^n.")
                              .Key(u"marker", u"10,10:0")
                              .Key(u"counter1_eng", u"Wolves")
                              .Key(u"counter1_rus", u"Волки")
                              .Section(u"stage2")
                              .Key(u"name_eng", u"Tell the old hunter the road is safe.")
                              .Key(u"name_rus", u"Скажи старому охотнику, что дорога безопасна.")
                              .Key(u"marker", u"10,10:0")
                              .Section(u"dialogs")
                              .Key(u"dlg1_eng",
                                   u"Wolves stalk the road again, and my legs are too old to chase them.%n"
                                   u"Bring one down for me. Will you?")
                              .Key(u"dlg1_rus",
                                   u"Волки снова рыщут у дороги, а мне уже не угнаться за ними.%n"
                                   u"Добудь одного для меня. Возьмёшься?")
                              .Key(u"dlg2_eng", u"That one will trouble nobody now. Come back for your gold.")
                              .Key(u"dlg2_rus", u"Этот больше никого не тронет. Возвращайся за золотом.")
                              .Key(u"dlg3_eng",
                                   u"So the wolf is down. You have a keen eye and a steady hand, ^n.%n"
                                   u"Here is your gold, as I promised.")
                              .Key(u"dlg3_rus",
                                   u"Значит, волк повержен. Глаз у тебя зоркий и рука твёрдая, ^n.%n"
                                   u"Вот твоё золото, как я и обещал.")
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
    files.push_back(Quest(
        kDemoQuestRoad,
        SectionedTextWriter()
            .Section(u"general")
            .Key(u"name_eng", u"The old road")
            .Key(u"name_rus", u"Старая дорога")
            .Section(u"stage1")
            .Key(u"name_eng", u"Drive two wolves off the old road.")
            .Key(u"name_rus", u"Прогони двух волков со старой дороги.")
            .Key(u"marker", u"10,10:0")
            .Key(u"counter1_eng", u"Wolves")
            .Key(u"counter1_rus", u"Волки")
            .Section(u"stage2")
            .Key(u"name_eng", u"Tell the road warden that the road is open.")
            .Key(u"name_rus", u"Скажи стражу дороги, что путь открыт.")
            .Key(u"marker", u"10,10:0")
            .Section(u"dialogs")
            .Key(u"dlg1_eng",
                 u"Well met, ^n. I keep the old road that runs east past the river.%n"
                 u"Since the frost the wolves come down from the hills and lie in wait by the village. "
                 u"No carter dares to set out, and the market stands empty.%n"
                 u"Drive two of them off the road and I will pay you in gold and potions, and teach you "
                 u"a blow the old guards knew.")
            .Key(u"dlg1_rus",
                 u"Здравствуй, ^n. Я смотрю за старой дорогой, что идёт на восток мимо реки.%n"
                 u"С первых морозов волки спускаются с холмов и подстерегают путников у деревни. "
                 u"Ни один возчик не решается выехать, и рынок пустует.%n"
                 u"Прогони с дороги двоих, и я заплачу тебе золотом и зельями и научу удару старой стражи.")
            .Key(u"dlg2_eng", u"The carts are rolling again. Come and take your pay, ^n.")
            .Key(u"dlg2_rus", u"Телеги снова в пути. Приходи за наградой, ^n.")
            .Key(u"dlg3_eng",
                 u"The old road is open again, and the carts are on their way.%n"
                 u"Take your pay, ^n: the gold, the potions and the blow I promised you.")
            .Key(u"dlg3_rus",
                 u"Старая дорога снова открыта, и первые телеги уже в пути.%n"
                 u"Вот твоя награда, ^n: золото, зелья и удар, который я обещал.")
            .Line(u"")));
    return files;
}

}  // namespace gamedata
