// The gallery's table of windows and the demo servers it plays against.
#include <string>
#include <vector>

#include "engine/system/input_event.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/HeroHotkeys.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuCharStats.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuHeroRemove.h"
#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/HelpManager.h"
#include "sources/HotkeySet.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Network/ConnectManager.h"
#include "tools/gallery/gallery.h"

namespace gallery {
namespace {

using lumora::i32;

// Where the gallery's hero stands: the demo world's start, next to the quest giver, the shopkeeper, the
// smith, the chest and a wolf over the corpse of another.
const lumora::Vector3s kStart{10, 10, 0};

// The longest names the windows show: heroes of ten characters (the most a hero name holds), and among the
// demo's non-player characters the road warden (the longest in Russian) and the shopkeeper (descenders in
// English). Counters of three and five digits and full stacks fill the bag, the loot and the trade; the
// lists are long enough to scroll on both screens. Of the party, Bram, Maximilian and Montgomery stand
// beside the hero (the one leg of their walks takes ten hours) and Cara and Gwendolynn are in the next
// location, each with health and energy of its own.
const char kScenario[] = R"scn(option strict off
account demo password=demo
server 1 name="Northwind" flag=nw online=1 load=1 heroes=3/6
server 2 name="Southmere" flag=sm online=0
server 3 name="Eastreach" flag=er online=1 load=3 heroes=1/6
server 4 name="Westfold" flag=sm online=1 load=2 heroes=0/6
server 5 name="Highmarch" flag=er online=1 load=3 heroes=0/6
server 6 name="Stonebrook" flag=nw online=0
server 7 name="Ravenholm" flag=sm online=1 load=1 heroes=0/6
server 8 name="Frostgate" flag=er online=1 load=2 heroes=0/6
hero 1 account=demo server=1 name="Aldric" class=0 faction=2 gender=1 hair=3 color=0 items=0,0,0,20,21,0,0 location=10,10,0 cell=14,10 reputation=500 gold=12345 money2=345 inventory=2:1:1:80,3:20:1:25,4:21:1:100,9:41:1:100,14:80:20:0,15:22:1:100,16:40:1:100,17:5:1:90,18:6:1:70,19:23:1:100,20:3:1:100,21:4:1:60,22:24:1:100,23:25:1:100,24:81:20:0,25:2:1:45,26:70:10:0,27:60:5:0,28:84:20:0,29:1:1:10,30:5:1:20,31:6:1:30,32:4:1:40,33:20:1:50,34:21:1:55,35:22:1:65,36:23:1:75,37:24:1:85,38:25:1:95,39:2:1:15,40:3:1:25,41:40:1:35,42:41:1:45,43:1:1:5,44:6:1:99,45:22:1:50,46:23:1:60 weapon_sets=2:12,4:13 skills=@SKILLS@
hero 2 account=demo server=1 name="Wynne" class=2 faction=3 gender=0 hair=4 color=2 items=0,0,0,20,0,0,0
hero 10 account=demo server=1 name="Wilhelmina" class=1 faction=2 gender=0 hair=2 color=1 items=0,0,0,20,0,0,0
hero 3 account=demo server=3 name="Osric" class=1 faction=2 gender=1 hair=1 color=3
account wanderer password=wanderer
hero 4 account=wanderer server=1 name="Bram" class=1 faction=3 gender=1 hair=5 color=1 items=0,0,0,20,21,0,0 location=10,10,0 cell=17,12 health=96,120 energy=21,60
hero 5 account=wanderer server=1 name="Cara" class=0 faction=3 location=11,10,0 cell=12,14 health=55,100 energy=33,60
hero 6 account=wanderer server=1 name="Maximilian" class=0 faction=3 gender=1 items=0,0,1,20,0,0,0 location=10,10,0 cell=16,10 health=27,90 energy=70,70
hero 7 account=wanderer server=1 name="Gwendolynn" class=2 faction=3 gender=0 location=11,10,0 cell=13,14 health=14,70 energy=72,90
hero 8 account=wanderer server=1 name="Montgomery" class=1 faction=3 gender=1 items=0,0,0,20,21,0,0 location=10,10,0 cell=18,11 health=150,150 energy=8,80
hero 9 account=wanderer server=1 name="Bartholmew" class=0 faction=3 gender=1 location=11,10,0 cell=14,14
hero 11 account=wanderer server=1 name="Grimwaldus" class=0 faction=1
hero 12 account=wanderer server=1 name="Hildegunde" class=2 faction=1
hero 13 account=wanderer server=1 name="Wystanmoor" class=1 faction=1
hero 14 account=wanderer server=1 name="Rowenhurst" class=0 faction=1
hero 15 account=wanderer server=1 name="Ambrosinus" class=2 faction=1
spawn hero 4 route=17,12 step=36000000
spawn hero 6 route=16,10 step=36000000
spawn hero 8 route=18,11 step=36000000
spawn monster 500 type=1 location=10,10,0 cell=17,9 health=30 damage=0
spawn monster 501 type=2 location=10,10,0 cell=17,9 health=30 damage=0
spawn monster 502 type=1 location=10,10,0 cell=17,9 health=30 damage=0
spawn corpse 510 type=1 location=10,10,0 cell=17,9 owner=1 loot=80:20:0,82:20:0,83:20:0,60:5:0,70:10:0,1:1:60,22:1:35,41:1:100,84:255:0
spawn corpse 511 type=2 location=10,10,0 cell=17,9 owner=1 loot=82:3:0
spawn corpse 512 type=1 location=10,10,0 cell=17,9 owner=1 loot=80:1:0
spawn corpse 513 type=2 location=10,10,0 cell=17,9 owner=1 loot=70:2:0
spawn object 600 type=1 location=10,10,0 cell=13,9
spawn container 600 items=1:1:100,5:1:90,22:1:100,23:1:100,40:1:100,4:1:75,82:10:0,83:5:0,80:10:0,60:255:0 locked=1500
spawn ignore demo heroes=4,11,12,13,14,15
spawn questgiver 700 quest=wolf_hunt kills=1:1 gold=50 location=10,10,0 cell=12,9
spawn questgiver 701 quest=old_road kills=1:2 gold=30 awards=1:80:2,2:11:1,4:0:5 location=10,10,0 cell=12,11 type=4
spawn shopkeeper 702 goods=4,1,80,20,5,40,2,60,3,6,21,22,23,24,25,41,81,82,83,84,70 buy=1.25 sell=0.35 location=10,10,0 cell=14,11 type=6
spawn smith 703 type=5 location=10,10,0 cell=16,11
spawn trader 4 offer=22:1:90,40:1:100,80:20:100 gold=54321
sms phone="5551230" message="DM GOLD 100" description="100 gold coins and a potion" price="1.00 EUR"
sms phone="5551231" message="DM GOLD 500" description="500 gold coins" price="4.00 EUR"
sms phone="5551232" message="DM GOLD 1000" description="1000 gold coins" price="7.00 EUR"
sms phone="5551233" message="DM GEMS 50" description="50 gems" price="2.00 EUR"
sms phone="5551234" message="DM GEMS 200" description="200 gems" price="6.00 EUR"
sms phone="5551235" message="DM BAG" description="10 more bag slots" price="3.00 EUR"
registration code="4711" channel=3 event=12
use stock master
use stock game
use stock world
use stock ignore
use stock party
use stock quests
use stock shops
use stock smiths
use stock trade
expect game CLP_SELECT_HERO
wait 500ms
send game SVP_CHAT_MSG text="Bram\x1f Well met, Aldric :)"
send game SVP_CHAT_MSG text="Cara\x1f The wolves are back by the old road."
send game SVP_FORMATTED_CHAT_MSG string_id=2 params="Cara"
@CHAT@wait 5000ms
party_loot private item_id=80 timeout=900 durability=100 loot_id=1
party_loot vote item_id=20 timeout=900 durability=90 loot_id=2
party_loot leader item_id=1 timeout=900 durability=55 loot_id=3 candidates=1,4,5
@LOOT@)scn";

// Every demo skill but the first (the strike comes first, for the hotkeys), a few at levels of three digits.
std::string ScenarioSkills() {
    std::string skills;
    for (const int id : {11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 25, 26, 27, 29,
                         30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48}) {
        const int level = id == 11 ? 2 : (id % 7 == 0 ? 100 + id : 1 + id % 9);
        if (!skills.empty())
            skills += ',';
        skills += std::to_string(id) + ":" + std::to_string(level) + ":" + std::to_string(id * 3 % 100);
    }
    return skills;
}

// The chat lines of the party's heroes of the longest names, more than the history shows at once: the
// speaker and the line.
const std::pair<const char*, const char*> kPartyChat[] = {
    {"Maximilian", "Who takes the wolves by the old road with us? We need one more blade."},
    {"Gwendolynn", "I can heal two of you at once, but keep the slimes away from me :)"},
    {"Montgomery", "The smith mends swords for a fair price; mine was nearly broken."},
    {"Bartholmew", "Meet at the chest north of the square, I carry the key."},
    {"Maximilian", "Twenty potions each, and a full stack of pelts for the shopkeeper."},
    {"Gwendolynn", "The road warden pays thirty gold for every two wolves."},
    {"Montgomery", "Wait for me at the bridge; my bag is full again."},
    {"Bartholmew", "Who has room for a wooden shield?"},
    {"Maximilian", "Ready when you are."},
    {"Gwendolynn", "Going now. Stay close to the cart."},
    {"Montgomery", "Look out, three wolves on the hill!"},
    {"Bartholmew", "Got them. Loot is shared by the party's rules."},
};

std::string ScenarioChat() {
    std::string chat;
    for (const auto& [speaker, line] : kPartyChat)
        chat += std::string("send game SVP_CHAT_MSG text=\"") + speaker + "\\x1f " + line + "\"\n";
    return chat;
}

// Twenty more of the party's items held back for the hero: more than the party loot window shows at once.
std::string ScenarioPartyLoot() {
    static const int kItems[] = {80, 1, 20, 22, 23, 40, 5, 6, 81, 82, 83, 84, 2, 3, 4, 21, 24, 25, 41, 70};
    std::string loot;
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const int loot_id = 10 + static_cast<int>(i);
        loot += "party_loot private item_id=" + std::to_string(kItems[i]) +
                " timeout=900 durability=" + std::to_string(10 + loot_id * 3) +
                " loot_id=" + std::to_string(loot_id) + "\n";
    }
    return loot;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
    text.replace(text.find(mark), mark.size(), with);
    return text;
}

// The players' own texts of the scenario and of what the rows type, and what the master server's offers
// say as they are.
const std::vector<std::u16string> kPlayersTexts = {u"Aldric",
                                                   u"Wynne",
                                                   u"Osric",
                                                   u"Bram",
                                                   u"Cara",
                                                   u"Wilhelmina",
                                                   u"Maximilian",
                                                   u"Gwendolynn",
                                                   u"Montgomery",
                                                   u"Bartholmew",
                                                   u"Grimwaldus",
                                                   u"Hildegunde",
                                                   u"Wystanmoor",
                                                   u"Rowenhurst",
                                                   u"Ambrosinus",
                                                   u"demo",
                                                   u"Northwind",
                                                   u"Southmere",
                                                   u"Eastreach",
                                                   u"Westfold",
                                                   u"Highmarch",
                                                   u"Stonebrook",
                                                   u"Ravenholm",
                                                   u"Frostgate",
                                                   u"Well met, Aldric :)",
                                                   u"The wolves are back by the old road.",
                                                   u"100 gold coins and a potion",
                                                   u"500 gold coins",
                                                   u"1000 gold coins",
                                                   u"50 gems",
                                                   u"200 gems",
                                                   u"10 more bag slots",
                                                   u"EUR",
                                                   u"DM GOLD 100",
                                                   u"DM GOLD 500",
                                                   u"DM GOLD 1000",
                                                   u"DM GEMS 50",
                                                   u"DM GEMS 200",
                                                   u"DM BAG",
                                                   u"Rowan",
                                                   u"Good hunting"};

GameGui& Gui(GalleryGame& game) {
    return game.Gui();
}

// The window on top of the screen.
MenuBase* Front(GalleryGame& game) {
    const auto& children = Gui(game).Children();
    return children.empty() ? nullptr : MenuBase::FromWidget(children.back());
}

// The gallery's name of a menu, or its number among the menus.
std::string WindowName(GalleryGame& game, const MenuBase* menu) {
    MenuBase* menus[GameGui::kMenuCount];
    Gui(game).Menus(menus);
    for (int i = 0; i < GameGui::kMenuCount; ++i) {
        if (menus[i] == menu)
            return "menu " + std::to_string(i) + (menu->input_lock ? " (input locked)" : "");
    }
    return "a form";
}

// Waits for the window to be on top with its input lock run out.
bool WaitFor(GalleryGame& game, MenuBase* menu, std::string& error, int max_steps = 600) {
    const bool shown = game.RunUntil(
        [&] { return menu->Visible() && Front(game) == menu && menu->input_lock == 0; }, max_steps);
    if (!shown) {
        MenuBase* front = Front(game);
        error = std::string("the window did not come on top; on top: ") +
                (front ? WindowName(game, front) : std::string("nothing"));
    }
    return shown;
}

// The hotkey Fire binds in the hotkeys window: the centre of its first page.
constexpr lumora::u32 kFireHotkey = 4;

// The characters a field takes at most in the gallery's windows.
constexpr int kLongestField = 24;

// Typed into the focused field as the desktop's character messages bring it.
void Type(GalleryGame& game, const std::u16string& text) {
    // What an earlier row typed into the field is erased first, with the backspace key as the desktop
    // brings it (key down, its character, key up).
    for (int i = 0; i < kLongestField; ++i) {
        lumora::InputEvent event;
        event.x = 8;
        for (const auto type : {lumora::KeyDown, lumora::Char, lumora::KeyUp}) {
            event.type = type;
            event.handled = 0;
            game.Game().OnInput(&event);
        }
    }
    game.Step();
    for (char16_t c : text) {
        lumora::InputEvent event;
        event.type = lumora::Char;
        event.x = static_cast<lumora::i16>(c);
        game.Game().OnInput(&event);
        game.Step();
    }
}

// Back from a master server's list to the main menu, as its back key goes; the list's session ends.
void BackToMainMenu(GalleryGame& game) {
    MenuBase* front = Front(game);
    if (front == Gui(game).menu_server_choose || front == Gui(game).menu_sms_choose ||
        front == Gui(game).menu_sms_confirm) {
        if (front == Gui(game).menu_sms_confirm)
            game.Press(lumora::LeftSoft);
        game.Press(lumora::LeftSoft);
    }
    // Elsewhere the master session ends as the connection window's back key ends it.
    if (game.Data().connect_manager)
        DestroyConnectManager(&game.Data());
    Gui(game).ShowMainMenu();
    game.Steps(2);
}

bool InWorld(GalleryGame& game) {
    GamePlay* play = game.Play();
    return play && play->state == GamePlayState::InGame && play->local_player;
}

// The game screen alone, as after closing every window.
bool GameScreen(GalleryGame& game, std::string& error) {
    if (!InWorld(game)) {
        error = "the hero is not in the world";
        return false;
    }
    // A chest being opened gives its stacks when its time is up: the loot window comes then.
    game.RunUntil([&] { return !Gui(game).menu_container_crack->Visible(); }, 300);
    Gui(game).CloseAllExcept(Gui(game).menu_game);
    Widget::DeleteQueued();
    game.Steps(2);
    return true;
}

using Open = std::function<bool(GalleryGame&, std::string&)>;
template <typename Menu>
using MenuOf = Menu* GameGui::*;

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

// What a row shows, step by step: each opener runs the one before it.

// The game screen alone.
Open World() {
    return GameScreen;
}

// The window of the GUI root's show operation, over what `before` opened.
template <typename Menu>
Open Show(Open before, std::function<void(GameGui&, GalleryGame&)> show, MenuOf<Menu> menu) {
    return [=](GalleryGame& game, std::string& error) {
        if (!before(game, error))
            return false;
        show(Gui(game), game);
        return WaitFor(game, Gui(game).*menu, error);
    };
}

// The window a key opens over what `before` opened.
template <typename Menu>
Open Key(Open before, i32 key, MenuOf<Menu> menu) {
    return [=](GalleryGame& game, std::string& error) {
        if (!before(game, error))
            return false;
        game.Press(key);
        return WaitFor(game, Gui(game).*menu, error);
    };
}

// The window that shows when the server answers the player's action on an actor by the start.
template <typename Menu>
Open Talk(lumora::u16 target, lumora::Point cell, ClientActionKind kind, MenuOf<Menu> menu) {
    return [=](GalleryGame& game, std::string& error) {
        if (Gui(game).*menu && (Gui(game).*menu)->Visible() && Front(game) == Gui(game).*menu)
            return true;
        if (!GameScreen(game, error))
            return false;
        SendAction(game.Play()->net_client, target, cell, kind, 0, kStart);
        return WaitFor(game, Gui(game).*menu, error);
    };
}

// The main radial menus from the game screen's right soft key: the first, then page by page.
Open Radial(int page) {
    Open open = Key(World(), lumora::RightSoft, &GameGui::menu_radial_main1);
    if (page >= 1)
        open = Key(open, lumora::RightSoft, &GameGui::menu_radial_main2);
    if (page >= 2)
        open = Key(open, lumora::RightSoft, &GameGui::menu_radial_main3);
    return open;
}

// Text typed into the focused field after `before`.
Open Typing(Open before, std::u16string text) {
    return [=](GalleryGame& game, std::string& error) {
        if (!before(game, error))
            return false;
        Type(game, text);
        return true;
    };
}

// Each row checks its own menu.
template <typename Menu>
std::function<std::vector<const Widget*>(GalleryGame&)> Checks(MenuOf<Menu> menu) {
    return [menu](GalleryGame& game) { return std::vector<const Widget*>{Gui(game).*menu}; };
}

// The main menu, the road's first screen.
bool MainMenu(GalleryGame& game, std::string& error) {
    BackToMainMenu(game);
    return WaitFor(game, Gui(game).menu_main, error);
}

// The master server's answer to the login's choice (0 the servers, 1 the offers), from the main menu.
template <typename Menu>
Open AfterLogin(lumora::u16 choice, MenuOf<Menu> menu) {
    return [=](GalleryGame& game, std::string& error) {
        if (Gui(game).*menu && (Gui(game).*menu)->Visible() && Front(game) == Gui(game).*menu)
            return true;
        BackToMainMenu(game);
        game.Game().game_config.login = "demo";
        game.Game().game_config.password = "demo";
        Gui(game).menu_main->OnLoginAccepted(choice);
        return WaitFor(game, Gui(game).*menu, error);
    };
}

// The hero choice of the game session, from the main menu through the login, the server list and the
// first server; the session's own hero choice once there is a session.
bool HeroChoice(GalleryGame& game, std::string& error) {
    if (game.Play() && !InWorld(game)) {
        Gui(game).ShowHeroChoose();
        return WaitFor(game, Gui(game).menu_hero_choose, error);
    }
    if (!AfterLogin(0, &GameGui::menu_server_choose)(game, error))
        return false;
    game.Press(lumora::Fire);
    return WaitFor(game, Gui(game).menu_hero_choose, error, 1200);
}

// The most update steps a row of the world takes to be drawn in both languages.
constexpr lumora::i32 kRowSteps = 100;

// Whether the game screen's newest chat line is the party's last.
bool ShowsLastChatLine(GalleryGame& game) {
    const ChatConsole& console = Gui(game).menu_game->chat_console;
    const std::string last = std::rbegin(kPartyChat)->second;
    return !console.lines.empty() && console.lines[0]->Visible() &&
           console.lines[0]->text.find(std::u16string(last.begin(), last.end()).c_str()) !=
               lumora::WString::npos;
}

// The heroes the first hero invites into his party.
constexpr lumora::u16 kPartyHeroes[] = {4, 5, 6, 7, 8};

// The world, entered with the first hero, the party formed with Bram, Cara and the heroes of the longest
// names.
bool EnterWorld(GalleryGame& game, std::string& error) {
    if (InWorld(game))
        return GameScreen(game, error);
    if (!HeroChoice(game, error))
        return false;
    game.Press(lumora::Fire);
    if (!game.RunUntil([&] { return InWorld(game) && game.Play()->FindActor(500); }, 1200))
        return Fail(error, "the hero did not enter the world");
    for (const lumora::u16 hero : kPartyHeroes)
        SendGroupInvite(game.Play()->net_client, hero);
    if (!game.RunUntil([&] { return game.Play()->group.members.size() == std::size(kPartyHeroes); }, 600))
        return Fail(error, "the party did not form");
    // The chat lines come a little after the hero's choice: the first language's pictures wait for them,
    // as the second's do.
    if (!game.RunUntil([&] { return ShowsLastChatLine(game); }, 600))
        return Fail(error, "the party's chat lines did not arrive");
    return GameScreen(game, error);
}

// The old hunter's quest, taken in his dialog when the hero has none.
bool TakeQuest(GalleryGame& game, std::string& error) {
    if (!InWorld(game))
        return Fail(error, "the hero is not in the world");
    if (!game.Play()->quests_manager.quests.empty())
        return true;
    if (!Talk(700, {12, 9}, CLIENT_ACTION_TALK, &GameGui::menu_quest_dialog)(game, error))
        return false;
    game.Press(lumora::RightSoft);
    return game.RunUntil([&] { return !game.Play()->quests_manager.quests.empty(); }, 300) ||
           Fail(error, "the quest was not taken");
}

// The quest list with the old hunter's quest in it.
Open QuestList() {
    return Key([](GalleryGame& game,
                  std::string& error) { return TakeQuest(game, error) && Radial(1)(game, error); },
               lumora::Right, &GameGui::menu_quests_list);
}

// The login window over the main menu, both fields typed.
bool Login(GalleryGame& game, std::string& error) {
    if (!Show(
            MainMenu, [](GameGui& gui, GalleryGame&) { gui.ShowLogin(gui.menu_main, 0); },
            &GameGui::menu_login)(game, error))
        return false;
    Type(game, u"demo");
    Gui(game).menu_login->eb_password.SetFocus();
    Type(game, u"demo");
    return true;
}

std::vector<GalleryWindow> BuildTable() {
    std::vector<GalleryWindow> rows;
    const auto add = [&](const char* name, Open open,
                         std::function<std::vector<const Widget*>(GalleryGame&)> checked) {
        rows.push_back({name, open, checked});
    };
    const Open character = Key(Radial(0), lumora::Up, &GameGui::menu_char);
    const Open worn_item = Show(
        character, [](GameGui& gui, GalleryGame&) { gui.ShowDollItemOperations(2); },
        &GameGui::menu_radial_doll_item_operations);
    const Open item_information = Show(
        World(),
        [](GameGui& gui, GalleryGame& game) {
            gui.ShowItemInfo(game.Play()->local_player->inventory.slots[2]);
        },
        &GameGui::menu_item_info);
    const Open players = Key(Radial(0), lumora::Right, &GameGui::menu_radial_players_operations1);
    const Open party = Key(players, lumora::Right, &GameGui::menu_radial_group_operations);
    const Open ignore = Key(players, lumora::Down, &GameGui::menu_radial_ignore_operations);
    const Open skills = Key(Radial(1), lumora::Left, &GameGui::menu_skills);
    const Open hotkeys = Key(skills, lumora::RightSoft, &GameGui::menu_hotkeys);
    const Open bag = Key(Radial(1), lumora::Up, &GameGui::menu_inventory);
    const Open channels = Show(
        World(), [](GameGui& gui, GalleryGame&) { gui.menu_game->ShowForm(gui.menu_chat_new); },
        &GameGui::menu_chat_new);
    const Open chat_radial = Key(channels, lumora::RightSoft, &GameGui::menu_radial_chat1);
    const Open map = Key(Radial(1), lumora::Down, &GameGui::menu_map);
    const Open quest_radial = Key(QuestList(), lumora::RightSoft, &GameGui::menu_radial_quest_operations);
    const Open shop = Talk(702, {14, 11}, CLIENT_ACTION_TALK, &GameGui::menu_shop);
    const Open trade = Talk(4, {17, 12}, CLIENT_ACTION_TRADE_INVITE, &GameGui::menu_trade);

    // The account road.
    add("main-menu", MainMenu, Checks(&GameGui::menu_main));
    add("settings",
        Key(
            [](GalleryGame& game, std::string& error) {
                return MainMenu(game, error) && Gui(game).menu_main->btn_settings.SetFocus();
            },
            lumora::Fire, &GameGui::menu_settings),
        Checks(&GameGui::menu_settings));
    add("terms-of-use",
        Show(
            MainMenu, [](GameGui& gui, GalleryGame&) { gui.menu_main->ShowForm(gui.menu_license); },
            &GameGui::menu_license),
        Checks(&GameGui::menu_license));
    add("login", Login, Checks(&GameGui::menu_login));
    add(
        "keyboard",
        [](GalleryGame& game, std::string& error) {
            if (!Login(game, error))
                return false;
            Gui(game).menu_login->keyboard_key.Press();
            game.Steps(static_cast<int>(Form::kPressDelayTicks) + 1);
            // Its language key shows the game language's layout (English stays English).
            VirtualKbd& keyboard = Gui(game).virtual_kbd;
            keyboard.func_buttons[VirtualKbd::Key_Language - VirtualKbd::kSymbKeys].Press();
            game.Steps(static_cast<int>(Form::kPressDelayTicks) + 1);
            return keyboard.Visible() || Fail(error, "the keyboard did not show");
        },
        [](GalleryGame& game) { return std::vector<const Widget*>{&Gui(game).virtual_kbd}; });
    add("registration",
        Typing(Show(
                   MainMenu, [](GameGui& gui, GalleryGame&) { gui.ShowRegistration(); },
                   &GameGui::menu_registration),
               u"Rowan"),
        Checks(&GameGui::menu_registration));
    add("picture-code",
        Show(
            MainMenu, [](GameGui& gui, GalleryGame&) { gui.ShowCaptcha("4711"); }, &GameGui::menu_captcha),
        Checks(&GameGui::menu_captcha));
    add("connection",
        Show(
            MainMenu, [](GameGui& gui, GalleryGame&) { gui.menu_main->ShowForm(gui.menu_connect); },
            &GameGui::menu_connect),
        Checks(&GameGui::menu_connect));
    add("message",
        Show(
            MainMenu,
            [](GameGui& gui, GalleryGame&) { gui.ShowError(static_cast<i32>(MessageSeverity::Warning), 45); },
            &GameGui::menu_error),
        Checks(&GameGui::menu_error));
    add("question",
        Show(
            MainMenu,
            [](GameGui& gui, GalleryGame&) {
                gui.ShowConfirm(gui.menu_main, MenuRadialMain3::kExitQuestionString, lumora::WString());
            },
            &GameGui::menu_confirm),
        Checks(&GameGui::menu_confirm));
    add("help",
        Show(
            MainMenu,
            [](GameGui&, GalleryGame& game) {
                // A page comes up as a first run shows it: hints on, its topic not yet shown, its text read.
                GameProject& project = game.Game();
                const lumora::i32 hints = project.game_config.help_hints;
                project.game_config.help_hints = 1;
                project.help_manager.ResetTopics();
                project.help_manager.ShowTopic(IDH_GAME_WND);
                project.game_config.help_hints = hints;
            },
            &GameGui::menu_help),
        Checks(&GameGui::menu_help));

    // The master server's lists, after the login.
    add("server-list", AfterLogin(0, &GameGui::menu_server_choose), Checks(&GameGui::menu_server_choose));
    add("sms-offers", AfterLogin(1, &GameGui::menu_sms_choose), Checks(&GameGui::menu_sms_choose));
    add("sms-offer", Key(AfterLogin(1, &GameGui::menu_sms_choose), lumora::Fire, &GameGui::menu_sms_confirm),
        Checks(&GameGui::menu_sms_confirm));

    // The game server's hero choice.
    add("hero-choice", HeroChoice, Checks(&GameGui::menu_hero_choose));
    add("hero-removal",
        Show(
            HeroChoice, [](GameGui& gui, GalleryGame&) { gui.ShowHeroRemove(2); },
            &GameGui::menu_hero_remove),
        Checks(&GameGui::menu_hero_remove));
    add("hero-creation",
        Typing(Show(
                   HeroChoice, [](GameGui& gui, GalleryGame&) { gui.ShowHeroCreate(); },
                   &GameGui::menu_hero_create),
               u"Rowan"),
        Checks(&GameGui::menu_hero_create));

    // The world: the hero chosen, the chat lines arrived, the party formed.
    add("game-screen", EnterWorld, Checks(&GameGui::menu_game));
    // The cursor on the non-player characters of the longest names: the target panel shows each.
    for (const auto& [name, cell] : {std::pair{"target-warden", lumora::Point{12, 11}},
                                     std::pair{"target-shopkeeper", lumora::Point{14, 11}}}) {
        add(name,
            Show(
                World(),
                [cell = cell](GameGui&, GalleryGame& game) { game.Play()->cursor.SetCellPosition(cell); },
                &GameGui::menu_game),
            Checks(&GameGui::menu_game));
    }
    add("main-radial-1", Radial(0), Checks(&GameGui::menu_radial_main1));
    add("main-radial-2", Radial(1), Checks(&GameGui::menu_radial_main2));
    add("main-radial-3", Radial(2), Checks(&GameGui::menu_radial_main3));
    add("character", character, Checks(&GameGui::menu_char));
    add("item-choice",
        Show(
            character, [](GameGui& gui, GalleryGame&) { gui.ShowItems(2); }, &GameGui::menu_items),
        Checks(&GameGui::menu_items));
    add("worn-item-radial", worn_item, Checks(&GameGui::menu_radial_doll_item_operations));
    add("arena-rating", Key(worn_item, lumora::Left, &GameGui::menu_arena_rate),
        Checks(&GameGui::menu_arena_rate));
    add("statistics",
        Show(
            character, [](GameGui& gui, GalleryGame&) { gui.menu_char->ShowForm(gui.menu_char_stats); },
            &GameGui::menu_char_stats),
        Checks(&GameGui::menu_char_stats));
    // From the item information's rank slot.
    add("rank",
        Show(
            item_information,
            [](GameGui& gui, GalleryGame&) {
                gui.menu_item_info->item_info.OnCommand(ItemInfo::kRankSlotId, GuiCommands::Click);
            },
            &GameGui::menu_rank_info),
        Checks(&GameGui::menu_rank_info));
    add("players-radial", players, Checks(&GameGui::menu_radial_players_operations1));
    add("party-radial", party, Checks(&GameGui::menu_radial_group_operations));
    add("party-members",
        Show(
            World(), [](GameGui& gui, GalleryGame&) { gui.ShowGroupMembers(MenuGroupMembers::Remove, 0); },
            &GameGui::menu_group_members),
        Checks(&GameGui::menu_group_members));
    add("party-options", Key(party, lumora::Fire, &GameGui::menu_group_options),
        Checks(&GameGui::menu_group_options));
    add("party-information",
        Show(
            World(), [](GameGui& gui, GalleryGame&) { gui.menu_game->ShowForm(gui.menu_group_info); },
            &GameGui::menu_group_info),
        Checks(&GameGui::menu_group_info));
    add("ignore-radial", ignore, Checks(&GameGui::menu_radial_ignore_operations));
    add(
        "ignore-list",
        [ignore](GalleryGame& game, std::string& error) {
            return Key(ignore, lumora::Fire, &GameGui::menu_ignore_list)(game, error) &&
                   (game.RunUntil([&] { return !game.Play()->ignore_manager.records.empty(); }, 300) ||
                    Fail(error, "the ignore list did not arrive"));
        },
        Checks(&GameGui::menu_ignore_list));
    add("ignore-name",
        Typing(Show(
                   World(), [](GameGui& gui, GalleryGame&) { gui.menu_game->ShowForm(gui.menu_hero_ignore); },
                   &GameGui::menu_hero_ignore),
               u"Rowan"),
        Checks(&GameGui::menu_hero_ignore));
    add("skills", skills, Checks(&GameGui::menu_skills));
    add("skill-information", Key(skills, lumora::Fire, &GameGui::menu_skill_info),
        Checks(&GameGui::menu_skill_info));
    add("hotkeys", hotkeys, Checks(&GameGui::menu_hotkeys));
    // The strike put on the centre hotkey in the hotkeys window first, unless a run before put it there:
    // choosing the hotkey it sits on would take it off again.
    add("hotkeys-radial",
        Key(
            [hotkeys](GalleryGame& game, std::string& error) {
                const Hotkey* bound = InWorld(game) ? HeroHotkeys(&game.Data()) : nullptr;
                if (bound && bound[kFireHotkey].kind != HotkeyKind::None)
                    return GameScreen(game, error);
                if (!hotkeys(game, error))
                    return false;
                game.Press(lumora::Fire);
                return GameScreen(game, error);
            },
            lumora::LeftSoft, &GameGui::menu_radial_hotkeys),
        Checks(&GameGui::menu_radial_hotkeys));
    add("bag", bag, Checks(&GameGui::menu_inventory));
    add("item-information", item_information, Checks(&GameGui::menu_item_info));
    add("bag-item-radial",
        Show(
            bag, [](GameGui& gui, GalleryGame&) { gui.ShowItemOperations(14); },
            &GameGui::menu_radial_item_operations1),
        Checks(&GameGui::menu_radial_item_operations1));
    add("chat", Typing(Key(Radial(1), lumora::Fire, &GameGui::menu_chat), u"Good hunting"),
        Checks(&GameGui::menu_chat));
    add("chat-channels", channels, Checks(&GameGui::menu_chat_new));
    add("chat-radial-1", chat_radial, Checks(&GameGui::menu_radial_chat1));
    add("chat-radial-2", Key(chat_radial, lumora::RightSoft, &GameGui::menu_radial_chat2),
        Checks(&GameGui::menu_radial_chat2));
    add("map", map, Checks(&GameGui::menu_map));
    add("map-legend",
        Show(
            map, [](GameGui& gui, GalleryGame&) { gui.menu_map->ShowForm(gui.menu_map_legend); },
            &GameGui::menu_map_legend),
        Checks(&GameGui::menu_map_legend));

    // The world's dialogs: the quest giver, the shop, the smith, the loot, the chest, the trade.
    // The road warden's dialog, which runs longer than the window.
    add("quest-dialog", Talk(701, {12, 11}, CLIENT_ACTION_TALK, &GameGui::menu_quest_dialog),
        Checks(&GameGui::menu_quest_dialog));
    add("quest-list", QuestList(), Checks(&GameGui::menu_quests_list));
    add("quest-radial", quest_radial, Checks(&GameGui::menu_radial_quest_operations));
    add("quest-progress", Key(quest_radial, lumora::Fire, &GameGui::menu_quest_progress),
        Checks(&GameGui::menu_quest_progress));
    add("shop", shop, Checks(&GameGui::menu_shop));
    // From the page selector down to the goods, to the potions sold by the stack: the fourth row's first
    // slot.
    add("count",
        Key(Key(Key(Key(Key(shop, lumora::Down, &GameGui::menu_shop), lumora::Down, &GameGui::menu_shop),
                    lumora::Down, &GameGui::menu_shop),
                lumora::Down, &GameGui::menu_shop),
            lumora::RightSoft, &GameGui::menu_count_select),
        Checks(&GameGui::menu_count_select));
    add("repair", Talk(703, {16, 11}, CLIENT_ACTION_TALK, &GameGui::menu_repair),
        Checks(&GameGui::menu_repair));
    // A tap on the wolf standing on a corpse.
    add("targets",
        Show(
            World(),
            [](GameGui& gui, GalleryGame& game) {
                game.Play()->cursor.SetCellPosition({17, 9});
                gui.menu_game->tap_pending = 1;
            },
            &GameGui::menu_targets),
        Checks(&GameGui::menu_targets));
    add("loot",
        Show(
            World(),
            [](GameGui&, GalleryGame& game) {
                SendLoot(game.Play()->net_client, 510, {17, 9}, kStart);
            },
            &GameGui::menu_loot),
        Checks(&GameGui::menu_loot));
    add("chest", Talk(600, {13, 9}, CLIENT_ACTION_INTERACT, &GameGui::menu_container_crack),
        Checks(&GameGui::menu_container_crack));
    add("party-loot", Key(Radial(0), lumora::Down, &GameGui::menu_group_loot),
        Checks(&GameGui::menu_group_loot));
    add("vote-radial",
        Show(
            World(), [](GameGui& gui, GalleryGame&) { gui.ShowVoteRadial(2); }, &GameGui::menu_radial_vote),
        Checks(&GameGui::menu_radial_vote));
    add("trade", trade, Checks(&GameGui::menu_trade));
    add("trade-items", Key(trade, lumora::Fire, &GameGui::menu_trade_items),
        Checks(&GameGui::menu_trade_items));
    return rows;
}

}  // namespace

void SettleChatLines(GalleryGame& game) {
    if (!InWorld(game))
        return;
    const ChatConsole& console = Gui(game).menu_game->chat_console;
    // Whether a shown line has fewer update steps than that left to live.
    const auto shown_for_less_than = [&](lumora::i32 steps) {
        for (size_t i = 0; i < console.lines.size(); ++i) {
            if (console.lines[i]->Visible() && console.lives[i] < steps)
                return true;
        }
        return false;
    };
    if (shown_for_less_than(ChatConsole::kFade + kRowSteps))
        game.RunUntil([&] { return !shown_for_less_than(ChatConsole::kLife + 1); }, ChatConsole::kLife + 1);
}

void CloseToBase(GalleryGame& game) {
    std::string error;
    if (InWorld(game)) {
        GameScreen(game, error);
    } else if (!game.Play() && !game.Data().connect_manager) {
        Gui(game).ShowMainMenu();
    }
    game.Steps(2);
}

const std::vector<GalleryWindow>& GalleryWindows() {
    static const std::vector<GalleryWindow> rows = BuildTable();
    return rows;
}

std::string GalleryScenario() {
    return Replaced(Replaced(Replaced(kScenario, "@SKILLS@", ScenarioSkills()), "@CHAT@", ScenarioChat()),
                    "@LOOT@", ScenarioPartyLoot());
}

const std::vector<std::u16string>& PlayersTexts() {
    return kPlayersTexts;
}

}  // namespace gallery
