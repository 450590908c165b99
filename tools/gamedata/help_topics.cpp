// The demo help pages: one sectioned text file per help topic.
#include "tools/gamedata/help_topics.h"

#include <stdexcept>
#include <string>

#include "tools/gamedata/sectioned_text_writer.h"

namespace gamedata {
namespace {

struct Paragraph {
    const char16_t* eng;
    const char16_t* rus;
    const char16_t* picture;  // empty for none
};

const std::vector<Paragraph> kPages[kHelpTopicStems.size()] = {
    {{u"This is the game screen. Move the cursor with the direction keys and press the centre key to act "
      u"on what it points at.",
      u"Это игровой экран. Двигайте курсор клавишами направлений и нажмите центральную клавишу, чтобы "
      u"действовать на то, на что он указывает.",
      u"help_keys"},
     {u"The left soft key opens the game menu, the right soft key the list of targets around you.",
      u"Левая клавиша открывает игровое меню, правая - список целей вокруг вас.", u""}},
    {{u"The first game menu: bag, character and skills. Choose a button with the direction keys.",
      u"Первое игровое меню: сумка, персонаж и умения. Выберите кнопку клавишами направлений.",
      u"help_radial"}},
    {{u"The second game menu: chat, quests and the map.", u"Второе игровое меню: чат, задания и карта.",
      u"help_radial"}},
    {{u"The third game menu: settings and leaving the game.",
      u"Третье игровое меню: настройки и выход из игры.", u"help_radial"}},
    {{u"Choose the hero to play with. Create a new hero in a free place or remove one you no longer need.",
      u"Выберите героя для игры. Создайте нового героя на свободном месте или удалите ненужного.",
      u"help_list"}},
    {{u"A character offers you a quest. Read the text and the awards below it.",
      u"Персонаж предлагает вам задание. Прочтите текст и награды под ним.", u"help_window"},
     {u"Accept with the right soft key or decline with the left one.",
      u"Примите задание правой клавишей или откажитесь левой.", u""}},
    {{u"Your quests. Choose a quest to see what is left to do, or to give it up.",
      u"Ваши задания. Выберите задание, чтобы увидеть, что осталось сделать, или отказаться от него.",
      u"help_list"}},
    {{u"What to do with the chosen quest: read its dialog again, see its progress or give it up.",
      u"Что сделать с выбранным заданием: перечитать диалог, посмотреть ход выполнения или отказаться.",
      u"help_radial"}},
    {{u"Choose a game server. Each row shows the server's name, how busy it is and how many heroes you "
      u"have on it.",
      u"Выберите игровой сервер. В каждой строке - имя сервера, его загрузка и число ваших героев на нём.",
      u"help_list"},
     {u"The right soft key loads the list again, the left one returns to the main menu.",
      u"Правая клавиша обновляет список, левая возвращает в главное меню.", u""}},
    {{u"Your hero's skills. Press the centre key on a skill to read about it.",
      u"Умения вашего героя. Нажмите центральную клавишу на умении, чтобы прочесть о нём.", u"help_keys"},
     {u"The right soft key puts an active skill on a hotkey.",
      u"Правая клавиша назначает активное умение на горячую клавишу.", u""}},
    {{u"Ten hotkeys in two pages of five. Press a direction to use the hotkey on that side.",
      u"Десять горячих клавиш на двух страницах по пять. Нажмите направление, чтобы применить клавишу с "
      u"этой стороны.",
      u"help_radial"}},
    {{u"Party commands: invite the chosen hero, leave the party or see its members.",
      u"Команды группы: пригласить выбранного героя, покинуть группу или посмотреть её состав.",
      u"help_radial"}},
    {{u"Enter the login and password of your account. The right soft key signs in, the left soft key goes "
      u"back.",
      u"Введите логин и пароль вашей учётной записи. Правая клавиша - вход, левая - назад.", u"help_window"},
     {u"No account yet? Press the registration button to make one.",
      u"Ещё нет учётной записи? Нажмите кнопку регистрации, чтобы создать её.", u""}},
};

}  // namespace

NamedFile HelpTopicFile(size_t topic) {
    if (topic >= kHelpTopicStems.size())
        throw std::invalid_argument("there are 13 help topics");
    SectionedTextWriter writer;
    for (size_t i = 0; i < kPages[topic].size(); ++i) {
        const Paragraph& paragraph = kPages[topic][i];
        const std::string section = 'p' + std::to_string(i + 1);
        writer.Section(std::u16string(section.begin(), section.end()))
            .Key(u"text_eng", paragraph.eng)
            .Key(u"text_rus", paragraph.rus)
            .Key(u"pic", paragraph.picture);
    }
    writer.Line(u"");
    return {std::string("help/") + kHelpTopicStems[topic] + ".top", writer.Write().value()};
}

std::vector<NamedFile> HelpTopicFiles() {
    std::vector<NamedFile> files;
    for (size_t topic = 0; topic < kHelpTopicStems.size(); ++topic)
        files.push_back(HelpTopicFile(topic));
    return files;
}

}  // namespace gamedata
