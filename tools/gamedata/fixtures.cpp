// Compositions of the demo data and the adders they are made of.
#include "tools/gamedata/fixtures.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/gamedata/demo_sounds.h"
#include "tools/gamedata/font_builder.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/gui_art.h"
#include "tools/gamedata/help_topics.h"
#include "tools/gamedata/hero_art.h"
#include "tools/gamedata/monster_art.h"
#include "tools/gamedata/quest_texts.h"
#include "tools/gamedata/sectioned_text_writer.h"
#include "tools/gamedata/sound_descr_writer.h"
#include "tools/gamedata/text_catalogue.h"
#include "tools/gamedata/world.h"

namespace gamedata::fixtures {
namespace {

// The files of a generator, made at the first call of each call site and kept for the process: the
// generators depend on nothing that changes, and the tests build the same packs many times.
template <typename Make>
const std::vector<NamedFile>& MadeOnce(Make make) {
    static const std::vector<NamedFile> files = make();
    return files;
}

// Rows of 12 keys, unshifted rows first.
KbdCodes Keyboard(const std::u16string& keys) {
    if (keys.size() != KbdCodes().size())
        throw std::logic_error("a keyboard layout needs 96 keys");
    KbdCodes codes{};
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint16_t>(keys[i]);
    return codes;
}

struct License {
    const char16_t* title;
    std::vector<const char16_t*> paragraphs;
};

const License kLicenses[] = {
    {u"Terms of use",
     {u"Please read these terms before you play. By pressing OK you accept them; if you do not accept "
      u"them, leave the game with the left key.",
      u"1. The game and its world are offered as they are. The servers may be stopped for maintenance at "
      u"any time, and the world may change between versions.",
      u"2. Your account is personal. Keep your login and password to yourself; whoever knows them can "
      u"play in your name and spend what your heroes own.",
      u"3. Treat other players with respect. Insults, threats, cheating and the use of faults in the game "
      u"to the harm of others may end in a warning, a temporary block or the loss of the account.",
      u"4. Items, coins and heroes exist only inside the game. They are not property and cannot be "
      u"claimed outside it.",
      u"5. Purchases made by SMS are charged by your mobile operator at the price shown before you send "
      u"the message. The goods are added to your account once the payment has arrived.",
      u"6. The game sends and receives data over the network. Your operator may charge you for the "
      u"traffic.",
      u"7. These terms may change with a new version of the game. The game then shows them again and asks "
      u"you to accept them before you play on.",
      u"Thank you, and have a good journey!"}},
    {u"Пользовательское соглашение",
     {u"Пожалуйста, прочтите эти условия перед игрой. Нажимая OK, вы их принимаете; если вы с ними не "
      u"согласны, выйдите из игры левой клавишей.",
      u"1. Игра и её мир предоставляются как есть. Серверы могут быть остановлены для обслуживания в любое "
      u"время, а мир может меняться от версии к версии.",
      u"2. Учётная запись принадлежит только вам. Не сообщайте никому логин и пароль: тот, кто их знает, "
      u"может играть от вашего имени и тратить то, чем владеют ваши герои.",
      u"3. Уважайте других игроков. Оскорбления, угрозы, жульничество и использование ошибок игры во вред "
      u"другим могут привести к предупреждению, временной блокировке или потере учётной записи.",
      u"4. Предметы, монеты и герои существуют только внутри игры. Они не являются имуществом, и на них "
      u"нельзя претендовать вне игры.",
      u"5. Покупки по SMS оплачиваются через вашего оператора связи по цене, показанной перед отправкой "
      u"сообщения. Товар зачисляется на учётную запись после поступления оплаты.",
      u"6. Игра передаёт и получает данные по сети. Оператор может взимать плату за трафик.",
      u"7. Условия могут измениться с новой версией игры. Тогда игра покажет их снова и попросит принять "
      u"их, прежде чем продолжить.",
      u"Спасибо, и счастливого пути!"}},
};
static_assert(std::size(kLicenses) == kDemoLanguages.size());

}  // namespace

KbdCodes EnglishKeyboard() {
    return Keyboard(
        u"1234567890-="
        u"qwertyuiop()"
        u"asdfghjkl;:'"
        u"zxcvbnm,.?!/"
        u"#$%&*+<>{}_\""
        u"QWERTYUIOP[]"
        u"ASDFGHJKL|\\`"
        u"ZXCVBNM~^@=/");
}

KbdCodes RussianKeyboard() {
    return Keyboard(
        u"йцукенгшщзхъ"
        u"фывапролджэё"
        u"ячсмитьбю.,-"
        u"1234567890?!"
        u"ЙЦУКЕНГШЩЗХЪ"
        u"ФЫВАПРОЛДЖЭЁ"
        u"ЯЧСМИТЬБЮ:;_"
        u"()\"'/+=*%#@&");
}

Bytes LicenseFile(size_t language) {
    const License& license = kLicenses[language];
    std::u16string text;
    for (const char16_t* paragraph : license.paragraphs) {
        if (!text.empty())
            text += u"%n%n";
        text += paragraph;
    }
    return *SectionedTextWriter().Section(u"general").Key(u"title", license.title).Key(u"text", text).Write();
}

void AddFonts(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return BuildGameFonts(ImageFormat::kImgp); }));
}

void AddFont(PackBuilder& pack, std::string_view name) {
    for (const FontDesign& design : GameFontDesigns()) {
        if (design.name == name) {
            pack.Add(BuildFont(design).Files(design.name, ImageFormat::kImgp));
            return;
        }
    }
    throw std::invalid_argument(std::string(name) + ": not a game font");
}

void AddLanguages(PackBuilder& pack) {
    std::vector<LanguageLine> lines;
    for (const DemoLanguage& language : kDemoLanguages)
        lines.push_back({language.short_name, language.name});
    pack.Add("local/languages.dat", WriteLanguages(lines));
    pack.Add("local/kbd_eng.dat", WriteKbdLayout(EnglishKeyboard()));
    pack.Add("local/kbd_rus.dat", WriteKbdLayout(RussianKeyboard()));
}

void AddStringTables(PackBuilder& pack) {
    const TextCatalogue& texts = DemoTexts();
    for (size_t language = 0; language < kDemoLanguages.size(); ++language) {
        for (TextTable table : kTextTables) {
            pack.Add(TextCatalogue::FileName(table, kDemoLanguages[language].short_name),
                     texts.WriteTable(table, language));
        }
    }
}

void AddItemTables(PackBuilder& pack) {
    for (const TableFile& file : kItemFiles)
        pack.Add(file.name, DemoGameTables().Write(file.name));
}

void AddDataTables(PackBuilder& pack) {
    for (const TableFile& file : kDataTableFiles)
        pack.Add(file.name, DemoGameTables().Write(file.name));
}

void AddMonsterTrees(PackBuilder& pack) {
    pack.Add(kMonsterTreesFile, DemoGameTables().Write(kMonsterTreesFile));
}

void AddTables(PackBuilder& pack) {
    AddItemTables(pack);
    AddDataTables(pack);
    AddMonsterTrees(pack);
}

void AddSoundDescriptions(PackBuilder& pack) {
    pack.Add("sounds/env_locations.dat", WriteEnvLocations({}));
    pack.Add("sounds/env_buildings.dat", WriteEnvBuildings({}));
}

void AddSounds(PackBuilder& pack) {
    for (const NamedFile& file : MadeOnce([] { return DemoSoundFiles(); })) {
        if (pack.Contains(file.name))
            pack.Replace(file.name, file.bytes);
        else
            pack.Add(file);
    }
}

void AddLicenses(PackBuilder& pack) {
    for (size_t language = 0; language < kDemoLanguages.size(); ++language)
        pack.Add("license/license_" + std::string(kDemoLanguages[language].short_name) + ".lic",
                 LicenseFile(language));
}

void AddHelp(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return HelpTopicFiles(); }));
    for (const NamedFile& file : MadeOnce([] { return GuiArt().Build(); }))
        pack.Remove(file.name);
    pack.Add(MadeOnce([] { return GuiArt(true).Build(); }));
}

void AddQuests(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return QuestFiles(); }));
}

void AddGuiGraphics(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return GuiArt().Build(); }));
}

void AddCountryFlags(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return FlagsArt().Build(); }));
}

void AddItemIcons(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return ItemIconsArt().Build(); }));
}

void AddMainWndGraphics(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return MainWndArt().Build(); }));
}

void AddWorldGraphics(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return InGameArt().Build(); }));
    pack.Add(MadeOnce([] { return EffectsArt().Build(); }));
    pack.Add(MadeOnce([] { return BuffIconsArt().Build(); }));
}

void AddHeroAnimations(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return HeroAnimationFiles(); }));
    pack.Add("man/description.dat", HeroDescriptionFile());
    pack.Add("man/skin_plt.dat", HeroSkinFile());
}

void AddMonsterAnimations(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return MonsterFiles(); }));
    pack.Add(MadeOnce([] { return IaObjectFiles(); }));
}

void AddWorld(PackBuilder& pack) {
    pack.Add(MadeOnce([] { return WorldFiles(DemoWorld()); }));
}

void AddChannelFile(PackBuilder& pack) {
    const std::string channel_id = std::to_string(kDemoChannelId);
    const std::string event_id = std::to_string(kDemoEventId);
    pack.Add("channel.ini", SectionedTextWriter()
                                .Section(u"channel")
                                .Key(u"channel_id", std::u16string(channel_id.begin(), channel_id.end()))
                                .Key(u"event_id", std::u16string(event_id.begin(), event_id.end()))
                                .Line(u"")
                                .Write()
                                .value());
}

void AddStartupPictures(PackBuilder& pack) {
    AddGuiGraphics(pack);
    AddCountryFlags(pack);
    AddItemIcons(pack);
}

void AddMainMenuPictures(PackBuilder& pack) {
    AddMainWndGraphics(pack);
}

PackBuilder StartupPack() {
    PackBuilder pack;
    AddFonts(pack);
    AddStartupPictures(pack);
    AddSoundDescriptions(pack);
    AddLanguages(pack);
    AddStringTables(pack);
    AddTables(pack);
    return pack;
}

PackBuilder MainMenuPack() {
    PackBuilder pack = StartupPack();
    AddLicenses(pack);
    AddChannelFile(pack);
    AddMainMenuPictures(pack);
    return pack;
}

PackBuilder DemoPack() {
    PackBuilder pack = MainMenuPack();
    AddWorldGraphics(pack);
    AddHeroAnimations(pack);
    AddMonsterAnimations(pack);
    AddHelp(pack);
    AddWorld(pack);
    AddQuests(pack);
    AddSounds(pack);
    return pack;
}

}  // namespace gamedata::fixtures
