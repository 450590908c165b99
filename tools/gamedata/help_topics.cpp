// The demo help pages: one sectioned text file per help topic.
#include "tools/gamedata/help_topics.h"

#include <stdexcept>
#include <string>

#include "tools/gamedata/sectioned_text_writer.h"

namespace gamedata {
namespace {

// The pages say what each soft key and radial button does: a soft key as "the left soft key" or "the right
// soft key", a radial button by its direction ("Up:", "Centre:"), each in a clause of its own.
const std::vector<HelpParagraph> kPages[kHelpTopicStems.size()] = {
    // The game screen.
    {{u"This is the world. Move the cursor with the direction keys or tap a cell, then press the centre key "
      u"to act on what the cursor points at: walk there, talk, attack, loot or use.",
      u"Это мир игры. Двигайте курсор клавишами направлений или коснитесь клетки, затем нажмите центральную "
      u"клавишу, чтобы действовать на то, на что указывает курсор: идти, говорить, атаковать, обыскать или "
      u"использовать.",
      u"help_keys"},
     {u"The left soft key opens the hotkeys. The right soft key opens the game menu.",
      u"Левая клавиша открывает горячие клавиши. Правая клавиша открывает игровое меню.", u""},
     {u"When the cursor finds several targets on one cell, a list of them appears: choose one with the "
      u"direction keys.",
      u"Если курсор находит на клетке несколько целей, появляется их список: выберите цель клавишами "
      u"направлений.",
      u""}},
    // The first game menu.
    {{u"The first game menu. Up: your character. Right: the other players, for a party or a trade. Down: the "
      u"party loot. Centre: swap the weapon sets.",
      u"Первое игровое меню. Вверх: ваш персонаж. Вправо: другие игроки, для группы или обмена. Вниз: "
      u"добыча группы. В центре: смена комплекта оружия.",
      u"help_radial"},
     {u"The left soft key closes the menu. The right soft key turns to the next menu.",
      u"Левая клавиша закрывает меню. Правая клавиша открывает следующее меню.", u""}},
    // The second game menu.
    {{u"The second game menu. Up: the bag. Left: the skills. Right: the quests. Down: the map. Centre: the "
      u"chat.",
      u"Второе игровое меню. Вверх: сумка. Влево: умения. Вправо: задания. Вниз: карта. В центре: чат.",
      u"help_radial"},
     {u"The left soft key closes the menu. The right soft key turns to the next menu.",
      u"Левая клавиша закрывает меню. Правая клавиша открывает следующее меню.", u""}},
    // The third game menu.
    {{u"The third game menu. Right: the settings. Down: leave the game. Centre: minimise the program.",
      u"Третье игровое меню. Вправо: настройки. Вниз: выход из игры. В центре: свернуть программу.",
      u"help_radial"},
     {u"The left soft key closes the menu. The right soft key turns to the next menu, the first one again.",
      u"Левая клавиша закрывает меню. Правая клавиша открывает следующее меню, снова первое.", u""}},
    // The hero choice.
    {{u"Choose the hero to play with and press the centre key. Choose a free place to create a new hero.",
      u"Выберите героя для игры и нажмите центральную клавишу. Выберите свободное место, чтобы создать "
      u"нового героя.",
      u"help_list"},
     {u"The right soft key removes the chosen hero. The left soft key goes back to the main menu.",
      u"Правая клавиша удаляет выбранного героя. Левая клавиша возвращает в главное меню.", u""}},
    // The quest dialog.
    {{u"Someone offers you a quest. Scroll the text with the direction keys; the awards stand below it.",
      u"Вам предлагают задание. Листайте текст клавишами направлений; награды стоят под ним.",
      u"help_window"},
     {u"The right soft key accepts the quest. The left soft key declines it.",
      u"Правая клавиша принимает задание. Левая клавиша означает отказ.", u""}},
    // The quest list.
    {{u"Your quests. Check a quest to show it on the map.",
      u"Ваши задания. Отметьте задание, чтобы показать его на карте.", u"help_list"},
     {u"The right soft key opens the menu of the chosen quest: its dialog, its progress or giving it up. The "
      u"left soft key closes the list.",
      u"Правая клавиша открывает меню выбранного задания: диалог, ход выполнения или отказ. Левая клавиша "
      u"закрывает список.",
      u""}},
    // The quest menu.
    {{u"What to do with the chosen quest. Up: read its dialog again. Centre: see its progress. Down: abandon "
      u"it.",
      u"Что сделать с выбранным заданием. Вверх: перечитать диалог. В центре: ход выполнения. Вниз: "
      u"отказаться от него.",
      u"help_radial"},
     {u"The left soft key closes the menu.", u"Левая клавиша закрывает меню.", u""}},
    // The server list.
    {{u"Choose a game server and press the centre key. Each row shows the server's name, how busy it is and "
      u"how many heroes you have on it.",
      u"Выберите игровой сервер и нажмите центральную клавишу. В каждой строке - имя сервера, его загрузка "
      u"и число ваших героев на нём.",
      u"help_list"},
     {u"The right soft key loads the list again. The left soft key goes back to the main menu.",
      u"Правая клавиша обновляет список. Левая клавиша возвращает в главное меню.", u""}},
    // The skills.
    {{u"Your hero's skills and their levels. Press the centre key on a skill to read about it.",
      u"Умения вашего героя и их уровни. Нажмите центральную клавишу на умении, чтобы прочесть о нём.",
      u"help_keys"},
     {u"The right soft key puts the chosen active skill on a hotkey. The left soft key closes the window.",
      u"Правая клавиша ставит выбранное активное умение на горячую клавишу. Левая клавиша закрывает окно.",
      u""}},
    // The hotkeys.
    {{u"Ten hotkeys on two pages of five. Press a direction key or the centre key to use the skill or item "
      u"on that hotkey. Skills come here from the skills window, items from the bag.",
      u"Десять горячих клавиш на двух страницах по пять. Нажмите клавишу направления или центральную "
      u"клавишу, чтобы применить умение или предмет этой горячей клавиши. Умения попадают сюда из окна "
      u"умений, предметы - из сумки.",
      u"help_radial"},
     {u"The right soft key turns to the next page. The left soft key closes the hotkeys.",
      u"Правая клавиша открывает следующую страницу. Левая клавиша закрывает горячие клавиши.", u""}},
    // The party menu.
    {{u"Party commands. Up: invite a hero, then choose him with the cursor. Down: remove a member when you "
      u"lead, or leave the party. Left: the members. Right: hand the lead on. Centre: the party's options.",
      u"Команды группы. Вверх: пригласить героя, затем выбрать его курсором. Вниз: исключить участника, "
      u"если вы лидер, или покинуть группу. Влево: участники. Вправо: передать лидерство. В центре: "
      u"настройки группы.",
      u"help_radial"},
     {u"The left soft key closes the menu.", u"Левая клавиша закрывает меню.", u""}},
    // The login.
    {{u"Enter the login and password of your account.", u"Введите логин и пароль вашей учётной записи.",
      u"help_window"},
     {u"The right soft key signs in. The left soft key goes back.",
      u"Правая клавиша выполняет вход. Левая клавиша возвращает назад.", u""},
     {u"No account yet? The registration button below the fields makes one.",
      u"Ещё нет учётной записи? Кнопка регистрации под полями создаст её.", u""}},
};

}  // namespace

// Looks the topic up in kPages, whose index is the same as in kHelpTopicStems: topic 0 is the game
// screen in both, topic 12 the login. Nothing but the order ties the two together, so a topic
// added, removed or moved in one has to change at the same place in the other. The compiler
// rejects more pages than stems, but with fewer pages the last topics would quietly get empty
// vectors.
const std::vector<HelpParagraph>& HelpTopicParagraphs(size_t topic) {
    // The index is unsigned, so a negative number passed by a caller arrives as a huge value and
    // is rejected here too. The bound follows the stem array, while the 13 in the message is plain
    // text and has to be kept in step by hand.
    if (topic >= kHelpTopicStems.size())
        throw std::invalid_argument("there are 13 help topics");
    // The caller gets a reference into the table itself, not a copy. It stays valid until the
    // program ends, but the vectors are filled during static initialisation, so code that runs
    // earlier, such as another file's static initialiser, must not rely on it.
    return kPages[topic];
}

// Turns one topic's paragraphs into numbered sections and names the file after the topic's stem.
// Topic 0 has three paragraphs, so it gives "help/idh_game_wnd.top" with the sections "p1", "p2"
// and "p3".
NamedFile HelpTopicFile(size_t topic) {
    // This call is also the range check for the whole function: a bad topic throws here, before
    // anything is written and before the unchecked stem lookup in the return statement.
    const std::vector<HelpParagraph>& paragraphs = HelpTopicParagraphs(topic);
    SectionedTextWriter writer;
    // Counts by index because the position names the section. A paragraph inserted in the middle
    // of a page therefore renumbers those after it.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const HelpParagraph& paragraph = paragraphs[i];
        // Sections count from 1, so i = 0 gives "p1". The right operand is a std::string, which
        // makes this a concatenation; with a bare number, 'p' + 1 would be integer arithmetic.
        const std::string section = 'p' + std::to_string(i + 1);
        // Widens the name by copying each char into one UTF-16 unit, which is correct only because
        // "p" and the digits are ASCII. The page texts need no such step, being char16_t literals
        // already. The three keys are passed for every paragraph, "pic" included when its picture
        // is empty.
        writer.Section(std::u16string(section.begin(), section.end()))
            .Key(u"text_eng", paragraph.eng)
            .Key(u"text_rus", paragraph.rus)
            .Key(u"pic", paragraph.picture);
    }
    // Stands after the loop so that the empty line comes once, behind the last section, and not
    // between sections. It has to precede Write(), which produces the contents.
    writer.Line(u"");
    // The std::string around "help/" is needed because the stem is a plain char pointer, and two
    // char pointers can't be joined with +. Write() returns a wrapped result, from which value()
    // takes the contents.
    return {std::string("help/") + kHelpTopicStems[topic] + ".top", writer.Write().value()};
}

// Builds the files in stem order, so the file at index i belongs to topic i. An exception from any
// one topic passes straight through, and the caller then gets no partial list.
std::vector<NamedFile> HelpTopicFiles() {
    std::vector<NamedFile> files;
    // Runs to the same array size that HelpTopicParagraphs checks against, so its range error
    // can't occur here, and a new stem is picked up without a change to this loop.
    for (size_t topic = 0; topic < kHelpTopicStems.size(); ++topic)
        files.push_back(HelpTopicFile(topic));
    return files;
}

}  // namespace gamedata
