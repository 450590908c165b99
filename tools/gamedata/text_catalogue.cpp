// TextCatalogue: table files and the demo data's texts in English and Russian.
#include "tools/gamedata/text_catalogue.h"

#include <stdexcept>

#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/string_table_writer.h"

namespace gamedata {

TextCatalogue& TextCatalogue::Add(TextTable table, uint32_t id, std::u16string_view english,
                                  std::u16string_view russian) {
    auto [it, added] = texts_.try_emplace({table, id});
    if (!added)
        throw std::invalid_argument("text " + std::to_string(id) + " is already in its table");
    it->second = {std::u16string(english), std::u16string(russian)};
    return *this;
}

const std::u16string* TextCatalogue::Find(TextTable table, uint32_t id, size_t language) const {
    auto it = texts_.find({table, id});
    return it != texts_.end() && language < kLanguages ? &it->second[language] : nullptr;
}

std::map<uint32_t, std::u16string> TextCatalogue::Texts(TextTable table, size_t language) const {
    std::map<uint32_t, std::u16string> texts;
    for (const auto& [key, text] : texts_) {
        if (key.first == table)
            texts.emplace(key.second, text.at(language));
    }
    return texts;
}

Bytes TextCatalogue::WriteTable(TextTable table, size_t language) const {
    StringTableWriter writer;
    for (const auto& [id, text] : Texts(table, language))
        writer.Add(id, text);
    return writer.Write();
}

std::string TextCatalogue::FileName(TextTable table, std::string_view short_name) {
    static const char* const kBases[] = {"local/menu_", "strings_", "local/formatted_", "local/chat_msgs_"};
    return kBases[static_cast<int>(table)] + std::string(short_name) + ".dat";
}

namespace {

// Names and descriptions of the demo skills besides the strike and the aimed shot, by their place in
// kDemoSkillIds (those two hold their places); the description says how the skill is used.
void AddDemoSkillTexts(TextCatalogue& c) {
    struct SkillText {
        const char16_t* english;
        const char16_t* russian;
    };
    static const SkillText kNames[] = {
        {u"Toughness", u"Стойкость"},
        {u"Strike", u"Удар"},
        {u"Aimed shot", u"Прицельный выстрел"},
        {u"Shield bash", u"Удар щитом"},
        {u"Steadiness", u"Твёрдость"},
        {u"Mending", u"Исцеление"},
        {u"Fire bolt", u"Огненная стрела"},
        {u"Last rites", u"Последний обряд"},
        {u"Swiftness", u"Быстрота"},
        {u"Poison dart", u"Отравленный дротик"},
        {u"Lunge", u"Выпад"},
        {u"Keen eye", u"Зоркость"},
        {u"Iron skin", u"Железная кожа"},
        {u"Cleave", u"Рассечение"},
        {u"Stun", u"Оглушение"},
        {u"Burning arrow", u"Горящая стрела"},
        {u"Frost arrow", u"Ледяная стрела"},
        {u"Hamstring", u"Подрезка"},
        {u"Wisdom", u"Мудрость"},
        {u"Lightning", u"Молния"},
        {u"Drain", u"Иссушение"},
        {u"Resilience", u"Упорство"},
        {u"Rend", u"Разрыв"},
        {u"Spear throw", u"Бросок копья"},
        {u"Vigilance", u"Бдительность"},
        {u"Pierce", u"Пробивание"},
        {u"Smite", u"Кара"},
        {u"Insight", u"Проницательность"},
        {u"Volley", u"Залп"},
        {u"Taunt", u"Насмешка"},
    };
    const TextTable game = TextTable::kIngame;
    for (size_t i = 0; i < kDemoSkillCount; ++i) {
        const uint16_t id = kDemoSkillIds[i];
        if (id == kDemoStrikeSkill || id == kDemoAimedShotSkill)
            continue;
        const SkillText& name = kNames[i];
        c.Add(game, text_id::kSkillNames + id, name.english, name.russian);
        static const SkillText kUses[] = {
            {u"Always at work: it needs no use.", u"Действует всегда: применять не нужно."},
            {u"Used on the hero itself.", u"Применяется к самому герою."},
            {u"Used on a friend, or on the hero itself.", u"Применяется к другу или к самому герою."},
            {u"Used on a foe next to the hero.", u"Применяется к врагу рядом с героем."},
            {u"Used on anyone next to the hero.", u"Применяется к любому рядом с героем."},
            {u"Used on the body of a fallen friend.", u"Применяется к телу павшего друга."},
        };
        const SkillText& use = kUses[DemoSkillUsage(id)];
        c.Add(game, text_id::kSkillTexts + id, use.english, use.russian);
    }
}

TextCatalogue MakeDemoTexts() {
    TextCatalogue c;
    const TextTable menu = TextTable::kMenu;
    // Login window, connection window, main menu.
    c.Add(menu, 0, u"Login", u"Логин");
    c.Add(menu, 1, u"Password", u"Пароль");
    c.Add(menu, 3, u"Connecting...", u"Соединение...");
    c.Add(menu, 110, u"Play", u"Играть");
    c.Add(menu, 111, u"Buy by SMS", u"Покупка по SMS");
    c.Add(menu, 112, u"Web site", u"Сайт игры");
    c.Add(menu, 147, u"Register", u"Регистрация");
    // Settings.
    c.Add(menu, 4, u"Settings", u"Настройки");
    c.Add(menu, 5, u"Language", u"Язык");
    c.Add(menu, 6, u"Text input", u"Ввод текста");
    c.Add(menu, 21, u"Multi-tap", u"Мультитап");
    c.Add(menu, 22, u"Direct", u"Прямой");
    c.Add(menu, 46, u"Volume", u"Громкость");
    c.Add(menu, 50, u"Show names", u"Показывать имена");
    c.Add(menu, 84, u"Show rank icons", u"Показывать звания");
    c.Add(menu, 132, u"Context help", u"Подсказки");
    c.Add(menu, 133, u"Help", u"Справка");
    c.Add(menu, 134, u"Show every help hint again", u"Снова показать все подсказки");
    c.Add(menu, 135, u"Reset", u"Сбросить");
    // Hero choice, removal and creation.
    c.Add(menu, 23, u"Create a new hero", u"Создать героя");
    c.Add(menu, 48, u"To remove the hero, type the code below.", u"Чтобы удалить героя, введите код.");
    c.Add(menu, 49, u"The code does not match.", u"Код не совпадает.");
    c.Add(menu, 7, u"A name holds 3 to 10 Latin letters.", u"Имя: от 3 до 10 латинских букв.");
    c.Add(menu, 39, u"Name", u"Имя");
    c.Add(menu, 12, u"Faction", u"Фракция");
    c.Add(menu, 13, u"Gender", u"Пол");
    c.Add(menu, 14, u"Haircut", u"Причёска");
    c.Add(menu, 44, u"Hair colour", u"Цвет волос");
    c.Add(menu, 24, u"Male", u"Мужской");
    c.Add(menu, 25, u"Female", u"Женский");
    c.Add(menu, 27, u"Clans", u"Кланы");
    c.Add(menu, 28, u"Guard", u"Стража");
    // Message boxes and the master session's failures and messages.
    c.Add(menu, 2, u"Leave the game?", u"Выйти из игры?");
    c.Add(menu, 41, u"Cannot connect to the server.", u"Не удалось соединиться с сервером.");
    c.Add(menu, 42, u"The connection to the server was lost.", u"Соединение с сервером потеряно.");
    c.Add(menu, 43, u"The network cannot be started.", u"Не удалось запустить сеть.");
    c.Add(menu, 45, u"This version of the game is out of date.", u"Эта версия игры устарела.");
    c.Add(menu, 51, u"The connection cannot be started.", u"Не удалось начать соединение.");
    c.Add(menu, 52, u"The server sent an unknown message.", u"Сервер прислал неизвестное сообщение.");
    // Messages of both servers: master codes 1, 2, 0 and game-server codes 0, 1, 2, 4.
    c.Add(menu, 8, u"Wrong login or password.", u"Неверный логин или пароль.");
    c.Add(menu, 9, u"This login is already taken.", u"Этот логин уже занят.");
    c.Add(menu, 10, u"This hero name is already taken.", u"Это имя героя уже занято.");
    c.Add(menu, 89, u"The server is busy. Try again later.", u"Сервер занят. Попробуйте позже.");
    // The world: a passage to a location that does not exist, and a hero corpse without a name.
    c.Add(menu, 11, u"There is nothing beyond this way.", u"Дальше пути нет.");
    c.Add(menu, 47, u"Remains of a hero", u"Останки героя");
    c.Add(menu, 151, u"Registration complete. You can log in now.",
          u"Регистрация завершена. Теперь можно войти в игру.");
    // Registration and picture code.
    c.Add(menu, 139, u"Login", u"Логин");
    c.Add(menu, 140, u"Password", u"Пароль");
    c.Add(menu, 142, u"The login must have at least 6 characters.",
          u"В логине должно быть не меньше 6 символов.");
    c.Add(menu, 143, u"The password must have at least 6 characters.",
          u"В пароле должно быть не меньше 6 символов.");
    c.Add(menu, 144, u"The login may hold only Latin letters and digits.",
          u"Логин может состоять только из латинских букв и цифр.");
    c.Add(menu, 145, u"The password may hold only Latin letters and digits.",
          u"Пароль может состоять только из латинских букв и цифр.");
    c.Add(menu, 146, u"Choose a login and a password of at least 6 Latin letters or digits each.",
          u"Придумайте логин и пароль: не меньше 6 латинских букв или цифр в каждом.");
    c.Add(menu, 148, u"Type the code from the picture:", u"Введите код с картинки:");
    c.Add(menu, 153, u"The password must differ from the login.", u"Пароль должен отличаться от логина.");
    c.Add(menu, 88, u"The code from the picture is wrong.", u"Код с картинки введён неверно.");
    // Server list and SMS offers.
    c.Add(menu, 90, u"No servers are available.", u"Нет доступных серверов.");
    c.Add(menu, 128, u"SMS text:", u"Текст SMS:");
    // The master server's other messages and the SMS confirmation.
    c.Add(menu, 91, u"This account is blocked.", u"Эта учётная запись заблокирована.");
    c.Add(menu, 92, u"The server is closed for maintenance. Try again later.",
          u"Сервер закрыт на обслуживание. Попробуйте позже.");
    c.Add(menu, 93, u"This account is already in the game.", u"Эта учётная запись уже в игре.");
    c.Add(menu, 127, u"The SMS offers cannot be listed now.", u"Список предложений SMS сейчас недоступен.");
    c.Add(menu, 149, u"Registration is closed now. Try again later.",
          u"Регистрация сейчас закрыта. Попробуйте позже.");
    c.Add(menu, 150, u"Too many registrations from here. Try again later.",
          u"Слишком много регистраций отсюда. Попробуйте позже.");
    c.Add(menu, 152, u"The code from the picture is wrong. Register again.",
          u"Код с картинки введён неверно. Пройдите регистрацию заново.");
    c.Add(menu, 129, u"The message is sent at your operator's price.",
          u"Сообщение отправляется по цене вашего оператора.");
    c.Add(menu, 130, u"The message has been sent.", u"Сообщение отправлено.");
    c.Add(menu, 131, u"The message could not be sent.", u"Не удалось отправить сообщение.");
    // The words that rise over an actor.
    c.Add(menu, 33, u"Miss", u"Промах");
    c.Add(menu, 34, u"Dodge", u"Уклон");
    c.Add(menu, 35, u"Block", u"Блок");
    c.Add(menu, 82, u"Parry", u"Парир");
    c.Add(menu, 36, u"Immune", u"Иммун");
    c.Add(menu, 37, u"Resist", u"Сопрот");

    // The quest list and the map's legend.
    c.Add(menu, 54, u"You have no quests.", u"У вас нет заданий.");
    c.Add(menu, 55, u"Abandon the quest", u"Отказаться от задания");
    c.Add(menu, 15, u"You", u"Вы");
    c.Add(menu, 16, u"Party members", u"Члены группы");
    c.Add(menu, 18, u"Quest goal, off the map", u"Цель задания за краем карты");
    c.Add(menu, 17, u"Quest location", u"Место задания");
    c.Add(menu, 19, u"Respawn point", u"Точка возрождения");
    c.Add(menu, 122, u"Shop", u"Магазин");
    c.Add(menu, 31, u"Arena", u"Арена");
    c.Add(menu, 32, u"Current location", u"Текущая локация");
    c.Add(menu, 30, u"Unexplored land", u"Неизведанные земли");
    c.Add(menu, 81, u"Arrows move the map", u"Стрелки двигают карту");
    // Chat, the ignore list and the targets.
    c.Add(menu, 80, u"Chat", u"Чат");
    c.Add(menu, 86, u"Private", u"Личный");
    c.Add(menu, 87, u"Party", u"Группа");
    c.Add(menu, 83, u"Location exit", u"Выход из локации");
    c.Add(menu, 136, u"Name of the hero to ignore:", u"Имя героя, которого не слушать:");
    c.Add(menu, 137, u"Ignored heroes", u"Игнорируемые герои");
    c.Add(menu, 138, u"Stop ignoring", u"Перестать игнорировать");
    // The party's members, options and information windows.
    c.Add(menu, 56, u"Remove from the party", u"Исключить из группы");
    c.Add(menu, 57, u"Hand over the lead", u"Передать лидерство");
    c.Add(menu, 58, u"The party", u"Состав группы");
    c.Add(menu, 73, u"Give the item to", u"Кому отдать предмет");
    c.Add(menu, 59, u"Loot", u"Добыча");
    c.Add(menu, 60, u"Free for all", u"Каждому своё");
    c.Add(menu, 61, u"Shared by the party", u"Делится группой");
    c.Add(menu, 62, u"Vote from rarity", u"Голосование с редкости");
    c.Add(menu, 63, u"Leader gives from rarity", u"Лидер раздаёт с редкости");

    // Trades and shops.
    c.Add(menu, 53, u"There is no room in the bag.", u"В сумке нет места.");
    c.Add(menu, 74, u"Merchant's goods", u"Товары торговца");
    c.Add(menu, 75, u"Your goods", u"Ваши товары");
    c.Add(menu, 76, u"Purchases", u"Покупки");
    c.Add(menu, 77, u"Sales", u"Продажи");
    c.Add(menu, 78, u"Not enough gold.", u"Недостаточно золота.");
    c.Add(menu, 94, u"Repair", u"Ремонт");
    c.Add(TextTable::kFormatted, 5, u"%1 has no room in the bag for the trade.",
          u"У %1 нет места в сумке для обмена.");
    c.Add(TextTable::kFormatted, 6, u"%1 cannot complete the trade.", u"%1 не может завершить обмен.");
    c.Add(menu, 109, u"Trade", u"Обмен");
    // The loot window's take-all slot.
    c.Add(menu, 40, u"Take everything", u"Взять всё");

    c.Add(TextTable::kFormatted, 3, u"Your account is blocked for %1 d %2 h %3 min.",
          u"Ваша учётная запись заблокирована на %1 д %2 ч %3 мин.");

    // The server's questions (dialogs 0 to 4) and the chat's system lines; a sender part ends with "]:".
    const TextTable formatted = TextTable::kFormatted;
    c.Add(formatted, 0, u"%1 invites you to the party. Join?", u"%1 приглашает вас в группу. Вступить?");
    c.Add(formatted, 1, u"%1 offers you a trade. Accept?", u"%1 предлагает обмен. Согласиться?");
    c.Add(formatted, 2, u"%1 challenges you to a duel. Accept?", u"%1 вызывает вас на дуэль. Принять?");
    c.Add(formatted, 4, u"Fight %1 in the arena for %2 gold?", u"Сразиться с %1 на арене за %2 золота?");
    c.Add(formatted, 7, u"%1 asks to join your party. Accept?", u"%1 просится в вашу группу. Принять?");
    const TextTable chat = TextTable::kChat;
    c.Add(chat, 1, u"[%1]: %2", u"[%1]: %2");
    c.Add(chat, 2, u"[%1]: has come into the world.", u"[%1]: входит в мир.");
    c.Add(chat, 3, u"The server restarts in %1 minutes.", u"Сервер перезапустится через %1 мин.");

    const TextTable game = TextTable::kIngame;
    c.Add(game, text_id::kClassNames + 0, u"Warrior", u"Воин");
    c.Add(game, text_id::kClassNames + 1, u"Ranger", u"Следопыт");
    c.Add(game, text_id::kClassNames + 2, u"Mystic", u"Мистик");
    c.Add(game, text_id::kClassNames + 3, u"Beast", u"Зверь");
    c.Add(game, text_id::kItemNames + 1, u"Short sword", u"Короткий меч");
    c.Add(game, text_id::kItemNames + 2, u"Hunting bow", u"Охотничий лук");
    c.Add(game, text_id::kItemNames + 20, u"Leather jacket", u"Кожаная куртка");
    c.Add(game, text_id::kItemNames + 21, u"Wooden shield", u"Деревянный щит");
    c.Add(game, text_id::kItemNames + 22, u"Iron helmet", u"Железный шлем");
    c.Add(game, text_id::kItemNames + 40, u"Copper ring", u"Медное кольцо");
    c.Add(game, text_id::kItemNames + 60, u"Old letter", u"Старое письмо");
    c.Add(game, text_id::kItemNames + 70, u"Wolf pelt", u"Волчья шкура");
    c.Add(game, text_id::kItemNames + 80, u"Healing potion", u"Лечебное зелье");
    c.Add(game, text_id::kMonsterNames + 1, u"Wolf", u"Волк");
    c.Add(game, text_id::kMonsterNames + 2, u"Slime", u"Слизень");
    c.Add(game, text_id::kMonsterNames + kDemoNpcType, u"Old hunter", u"Старый охотник");
    c.Add(game, text_id::kMonsterNames + kDemoWardenType, u"Road warden", u"Страж дороги");
    c.Add(game, text_id::kMonsterNames + kDemoSmithType, u"Smith", u"Кузнец");
    c.Add(game, text_id::kMonsterNames + kDemoShopkeeperType, u"Shopkeeper", u"Лавочница");
    c.Add(game, text_id::kObjectNames + 1, u"Chest", u"Сундук");
    c.Add(game, text_id::kSkillNames + kDemoStrikeSkill, u"Strike", u"Удар");
    c.Add(game, text_id::kSkillTexts + kDemoStrikeSkill,
          u"A blow with the weapon in hand. It marks the foe it lands on, so that every friend in the "
          u"party sees at once whom to fight. The blow costs no energy and can follow any other skill "
          u"without delay. A hero who strikes often learns to strike harder: each level adds to the "
          u"damage of the weapon, and a hero of the highest levels hardly ever misses. Put the strike on "
          u"a hotkey to use it in a fight without opening the skills window.",
          u"Удар оружием в руке. Он отмечает врага, по которому пришёлся, чтобы все друзья в группе сразу "
          u"видели, с кем сражаться. Удар не стоит энергии и может следовать за любым другим умением без "
          u"задержки. Герой, который часто бьёт, учится бить сильнее: каждый уровень добавляет к урону "
          u"оружия, а герой высоких уровней почти не промахивается. Поставьте удар на горячую клавишу, "
          u"чтобы применять его в бою, не открывая окно умений.");
    c.Add(game, text_id::kSkillNames + kDemoAimedShotSkill, u"Aimed shot", u"Прицельный выстрел");
    c.Add(game, text_id::kSkillTexts + kDemoAimedShotSkill, u"A slow shot that rarely misses.",
          u"Медленный выстрел, который редко промахивается.");
    c.Add(game, text_id::kBonusNames + 1, u"Strength", u"Сила");
    c.Add(game, text_id::kBonusTexts + 1, u"Strength +1", u"Сила +1");
    c.Add(game, text_id::kItemNames + 3, u"Longbow", u"Длинный лук");
    c.Add(game, text_id::kItemNames + 4, u"War axe", u"Боевой топор");
    c.Add(game, text_id::kItemNames + 5, u"Dagger", u"Кинжал");
    c.Add(game, text_id::kItemNames + 6, u"Moon blade", u"Лунный клинок");
    c.Add(game, text_id::kItemNames + 23, u"Travel cloak", u"Дорожный плащ");
    c.Add(game, text_id::kItemNames + 24, u"Chain mail", u"Кольчуга");
    c.Add(game, text_id::kItemNames + 25, u"Great helm", u"Большой шлем");
    // The townsfolk's clothes and tools.
    c.Add(game, text_id::kItemNames + 30, u"Leather apron", u"Кожаный фартук");
    c.Add(game, text_id::kItemNames + 31, u"Long robe", u"Длинная мантия");
    c.Add(game, text_id::kItemNames + 32, u"Red tabard", u"Красный табард");
    c.Add(game, text_id::kItemNames + 33, u"Green hood", u"Зелёный капюшон");
    c.Add(game, text_id::kItemNames + 34, u"Felt hat", u"Фетровая шляпа");
    c.Add(game, text_id::kItemNames + 35, u"Green cloak", u"Зелёный плащ");
    c.Add(game, text_id::kItemNames + 36, u"Smith's hammer", u"Кузнечный молот");
    c.Add(game, text_id::kItemNames + 37, u"Guard's spear", u"Копьё стражника");
    c.Add(game, text_id::kItemNames + 41, u"Jade ring", u"Нефритовое кольцо");
    c.Add(game, text_id::kItemNames + 81, u"Elixir of might", u"Эликсир мощи");
    c.Add(game, text_id::kBonusNames + 2, u"Agility", u"Ловкость");
    c.Add(game, text_id::kBonusTexts + 2, u"Agility +1", u"Ловкость +1");
    // The item windows.
    c.Add(menu, 20, u"Empty slot", u"Пустая ячейка");
    c.Add(menu, 79, u"How many?", u"Сколько?");
    // The party loot window's pages; 69 is the highest level of the party's loot settings.
    c.Add(menu, 69, u"Mythic", u"Мифический");
    c.Add(menu, 70, u"Your loot", u"Ваша добыча");
    c.Add(menu, 71, u"Leader's loot", u"Добыча лидера");
    c.Add(menu, 72, u"Party vote", u"Голосование");

    // The rank information, statistics and arena rating windows.
    c.Add(menu, 64, u"Common", u"Обычный");
    c.Add(menu, 65, u"Uncommon", u"Необычный");
    c.Add(menu, 66, u"Rare", u"Редкий");
    c.Add(menu, 67, u"Epic", u"Эпический");
    c.Add(menu, 68, u"Legendary", u"Легендарный");
    c.Add(menu, 95, u"Recruit", u"Новобранец");
    c.Add(menu, 96, u"Soldier", u"Солдат");
    c.Add(menu, 97, u"Corporal", u"Капрал");
    c.Add(menu, 98, u"Sergeant", u"Сержант");
    c.Add(menu, 99, u"Lieutenant", u"Лейтенант");
    c.Add(menu, 100, u"Captain", u"Капитан");
    c.Add(menu, 101, u"Major", u"Майор");
    c.Add(menu, 102, u"Colonel", u"Полковник");
    c.Add(menu, 103, u"General", u"Генерал");
    c.Add(menu, 104, u"Marshal", u"Маршал");
    c.Add(menu, 105, u"Warlord", u"Военачальник");
    c.Add(menu, 106, u"Reputation needed:", u"Нужная репутация:");
    c.Add(menu, 107, u"Rarity of the rank:", u"Редкость звания:");
    c.Add(menu, 108, u"Skill level:", u"Уровень умений:");
    c.Add(menu, 113, u"Monsters slain", u"Убито монстров");
    c.Add(menu, 114, u"Heroes slain", u"Убито героев");
    c.Add(menu, 115, u"Deaths", u"Смертей");
    c.Add(menu, 116, u"Quests done", u"Выполнено заданий");
    c.Add(menu, 117, u"Gold earned", u"Заработано золота");
    c.Add(menu, 118, u"Items found", u"Найдено предметов");
    c.Add(menu, 119, u"Duels won", u"Выиграно дуэлей");
    c.Add(menu, 120, u"Duels lost", u"Проиграно дуэлей");
    c.Add(menu, 121, u"Days in the world", u"Дней в мире");
    c.Add(menu, 123, u"Single fights", u"Одиночные бои");
    c.Add(menu, 124, u"Party fights", u"Групповые бои");
    c.Add(menu, 125, u"Free-for-all", u"Все против всех");
    c.Add(menu, 126, u"Arena rating", u"Рейтинг арены");
    // The skills and hotkeys windows.
    c.Add(menu, 38, u"Choose the hotkey for it", u"Выберите для него горячую клавишу");
    AddDemoSkillTexts(c);
    c.Add(game, text_id::kItemNames + 82, u"Bread", u"Хлеб");
    c.Add(game, text_id::kItemNames + 83, u"Return scroll", u"Свиток возврата");
    // The item radial menus.
    c.Add(menu, 85, u"Throw away", u"Выбросить");
    c.Add(game, text_id::kItemNames + 84, u"Swift potion", u"Зелье быстроты");
    return c;
}

}  // namespace

const TextCatalogue& DemoTexts() {
    static const TextCatalogue texts = MakeDemoTexts();
    return texts;
}

}  // namespace gamedata
