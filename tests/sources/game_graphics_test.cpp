// The shared graphics store over the generated picture trees: the slots of each load stage, pressed copies,
// the assertions of missing required pictures, releasing the main window, rank icons and the caches.
#include "sources/GameGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/render/color_remap.h"
#include "engine/render/render2d.h"
#include "sources/GlobalData.h"
#include "sources/Tables/StringTable.h"
#include "sources/TextReader.h"
#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/color_remap_writer.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/gui_art.h"
#include "tools/gamedata/help_topics.h"
#include "tools/gamedata/string_table_writer.h"

namespace game_test {
namespace {

using gamedata::Canvas;
using gamedata::PackBuilder;
using gamedata::PictureSet;

// Every picture and animation of the shared trees, as the demo data draws them.
PackBuilder ArtPack() {
    // The pack is built on the first call and kept. Each call returns a copy, so a test can remove
    // or replace entries without changing what later tests mount.
    static const PackBuilder art = [] {
        PackBuilder pack;
        gamedata::fixtures::AddGuiGraphics(pack);
        gamedata::fixtures::AddCountryFlags(pack);
        gamedata::fixtures::AddMainWndGraphics(pack);
        gamedata::fixtures::AddWorldGraphics(pack);
        return pack;
    }();
    return art;
}

// Puts the tree of the set in place of the pack's tree of that name and its images.
void ReplaceTree(PackBuilder& pack, const std::string& tree, const PictureSet& set) {
    // An image entry matches when exactly one character stands between the tree name and ".imgp".
    // For "ingame/gui" (10 characters) that is a 16-character name such as "ingame/gui0.imgp". The
    // length check keeps out entries of other trees that merely start with the same text.
    for (const std::string& name : pack.Names()) {
        if (name == tree + ".dt" || (name.rfind(tree, 0) == 0 && name.size() == tree.size() + 6 &&
                                     name.compare(name.size() - 5, 5, ".imgp") == 0))
            pack.Remove(name);
    }
    // The new entries take their name from the set's own constructor argument, not from tree, so
    // callers must pass the same name to both.
    pack.Add(set.Build());
}

// A GUI tree with every required node (but left_out) and the sources of the pressed copies (but
// missing_source), plus one 2 x 2 picture per (node, name).
PictureSet SmallGui(const std::vector<std::pair<std::string, std::string>>& pictures,
                    const std::string& left_out = "", const std::string& missing_source = "") {
    PictureSet set("ingame/gui");
    // These are the nodes that Init exports from the GUI tree. An empty left_out matches none of
    // them, so by default the tree has them all, most without pictures.
    for (const char* node :
         {"palette/common/buttons", "palette/common/backgrounds", "palette/common/frames",
          "palette/common/pixels", "palette/common/checkboxes", "palette/common/misc", "palette/common/chat",
          "palette/common/keyboard", "palette/windows", "palette/icons", "palette/help"}) {
        if (node != left_out)
            set.AddGroup(node);
    }
    // Adding a picture also creates its node, so the buttons and, below, the keyboard pictures are
    // skipped when their node is the one left out. Otherwise the node would come back and the
    // export would not fail.
    for (const char* source : {"btn_soft", "btn_send", "btn_keyboard"}) {
        // A missing source is renamed rather than dropped. The node still exports, and the only
        // thing wrong is that the lookup by name finds nothing.
        if (left_out != "palette/common/buttons")
            set.AddPicture("palette/common/buttons", source == missing_source ? "renamed" : source,
                           Canvas(2, 2, 0xFF102030));
    }
    for (const char* source : {"bck_key", "bck_key_big", "bck_space", "bck_space_big"}) {
        if (left_out != "palette/common/keyboard")
            set.AddPicture("palette/common/keyboard", source == missing_source ? "renamed" : source,
                           Canvas(2, 2, 0xFF102030));
    }
    // Duplicates are passed on as they are, which lets a case put the same name into one node
    // twice.
    for (const auto& [node, name] : pictures)
        set.AddPicture(node, name, Canvas(2, 2, 0xFF405060));
    return set;
}

// Adds a graphics store and a monster name table to the render fixture. The store starts without
// data, so each test either calls Init with data_ or sets g_data itself before it runs a later
// stage.
class GameGraphicsTest : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        // data_ only points at the table, which this fixture owns. The store reaches monster names
        // through it when it looks for a palette file.
        data_.monster_dts = &monster_dts_;
        monster_dts_.Bind(&system_, nullptr);
    }
    // The store goes first, so that its destructor runs while the system and the pack are still
    // open. Left to the member's own destruction, it would run after the base class has shut them
    // down.
    void TearDown() override {
        graphics_.reset();
        RenderDataTest::TearDown();
    }

    // Slots that the trees fill, by tree.
    static std::vector<GuiPictureId> SlotsOf(GuiTree tree) {
        // The slot table is indexed by picture id, and each entry says which tree fills it. A new
        // picture is therefore covered by these tests as soon as it has its table entry.
        std::vector<GuiPictureId> ids;
        for (lumora::u32 id = 0; id < GPI_COUNT; ++id) {
            if (kGuiPictureSlots[id].tree == tree)
                ids.push_back(static_cast<GuiPictureId>(id));
        }
        return ids;
    }

    // Uses non-fatal checks, so one run reports every wrong slot of the tree and not just the
    // first.
    void ExpectSlots(GuiTree tree, bool filled) {
        for (GuiPictureId id : SlotsOf(tree))
            EXPECT_EQ(graphics_->pictures[id] != nullptr, filled)
                << "slot " << id << " " << kGuiPictureSlots[id].name;
    }

    StringTable monster_dts_;
    std::unique_ptr<GameGraphics> graphics_ = std::make_unique<GameGraphics>();
};

// Runs the stages in order and checks that each fills its own slots. Between stages it also checks
// that slots of trees not loaded yet are still null, then goes through the whole table slot by
// slot.
TEST_F(GameGraphicsTest, EachStageFillsItsSlots) {
    Mount(ArtPack());
    ASSERT_TRUE(graphics_->Init(&data_));
    ExpectSlots(GuiTree::kGui, true);
    ExpectSlots(GuiTree::kMainWnd, false);
    ExpectSlots(GuiTree::kInGame, false);

    ASSERT_TRUE(graphics_->LoadMainWndGraphic());
    ExpectSlots(GuiTree::kMainWnd, true);

    ASSERT_TRUE(graphics_->LoadInGameResources());
    ASSERT_TRUE(graphics_->LoadEffectsGraphic());
    ASSERT_TRUE(graphics_->LoadBuffIcons());
    ExpectSlots(GuiTree::kInGame, true);
    ExpectSlots(GuiTree::kEffects, true);
    ExpectSlots(GuiTree::kBuffIcons, true);
    // Slots that belong to no tree must still be null after all stages have run.
    ExpectSlots(GuiTree::kNone, false);

    for (lumora::u32 id = 0; id < GPI_COUNT; ++id) {
        const GuiPictureSlot& slot = kGuiPictureSlots[id];
        lumora::Picture* picture = graphics_->pictures[id];
        // A slot may have no name, and the trace needs a real string, hence the fallback.
        SCOPED_TRACE(slot.name ? slot.name : "none");
        if (slot.kind == GuiSlotKind::kAnimation) {
            // The head of a run whose frames follow it in the animation palette.
            lumora::Picture** run = graphics_->animation_runs[id];
            // The null checks on the run and its first frame are fatal because the lines after
            // them dereference these pointers.
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run[0], picture);
            EXPECT_STREQ(picture->tree_ref, slot.name);
            EXPECT_NE(picture->flags & lumora::kPictureAnimationHead, 0u);
            // Entry 0 of a run is the flagged head, the same pointer as in the slot. The frames
            // start at entry 1, and this one must have an image of its own.
            ASSERT_NE(run[1], nullptr);
            EXPECT_NE(run[1]->frame, nullptr);
        } else {
            // This covers pressed copies and unused slots as well as plain pictures: only an
            // animation slot may have a run.
            EXPECT_EQ(graphics_->animation_runs[id], nullptr);
        }
        if (slot.kind == GuiSlotKind::kPicture) {
            EXPECT_STREQ(picture->tree_ref, slot.name);
        }
        // A pressed copy is made from the slot just before it, so the order of the ids matters:
        // GPI_BTN_MAIN_PRESS has to follow GPI_BTN_MAIN_FOCUSED directly. An id put between such a
        // pair would change the source.
        if (slot.kind == GuiSlotKind::kPressedCopy) {
            // The same pieces, each darker by 5.
            const lumora::Picture* source = graphics_->pictures[id - 1];
            ASSERT_NE(picture, source);
            // A picture is a chain of pieces, and both chains are walked in step until either
            // ends.
            for (; source && picture; source = source->next, picture = picture->next) {
                // The copy points at the same frame as its source and so needs no image data of
                // its own. Only the darkness differs: a source piece at 0 gives a copy at 5.
                EXPECT_EQ(picture->frame, source->frame);
                EXPECT_EQ(picture->darkness, source->darkness + 5);
                EXPECT_EQ(picture->corners[2].x, source->corners[2].x);
            }
            // Both pointers must be null here, which proves equal length. With three source pieces
            // and two copies, source would still point at the third piece.
            EXPECT_EQ(source, picture);
        }
    }
    EXPECT_NE(graphics_->GetCountryFlag("nw"), nullptr);
    // An unknown country code gives null and is no error, as the quit check at the end of the test
    // confirms.
    EXPECT_EQ(graphics_->GetCountryFlag("xx"), nullptr);
    // The shared art has the help node, which Init requires, but no pictures in it. An empty node
    // is accepted.
    EXPECT_TRUE(graphics_->help_images.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The sizes the menus lay out with.
TEST_F(GameGraphicsTest, WindowAndButtonPicturesHaveTheirLayoutSizes) {
    Mount(ArtPack());
    ASSERT_TRUE(graphics_->Init(&data_));
    ASSERT_TRUE(graphics_->LoadMainWndGraphic());
    struct Size {
        GuiPictureId id;
        lumora::i32 w, h;
    };
    // The list mixes pictures of the GUI tree and of the main window tree, which is why both
    // stages are loaded above. GPI_BTN_MAIN and its pressed form must agree at 140 x 17, or the
    // button would change size when pressed.
    for (const Size& size : {Size{GPI_BCK_MAIN, 16, 16},
                             Size{GPI_FR_MENU, 176, 208},
                             Size{GPI_FR_MENU_CUT_2, 176, 208},
                             Size{GPI_MNU_INVENTORY, 176, 208},
                             Size{GPI_MNU_LOGIN, 150, 130},
                             Size{GPI_MNU_CONNECT, 176, 70},
                             Size{GPI_MNU_ERROR, 160, 100},
                             Size{GPI_MAIN_BACK, 220, 224},
                             Size{GPI_BTN_MAIN, 140, 17},
                             Size{GPI_BTN_MAIN_PRESS, 140, 17},
                             Size{GPI_BTN_TEXT, 80, 18},
                             Size{GPI_BTN_SOFT, 40, 16},
                             Size{GPI_BTN_KEYBOARD, 32, 16},
                             Size{GPI_PROGRESS_VESK, 40, 20},
                             Size{GPI_ICON_OK, 20, 16},
                             Size{GPI_PX_BLACK, 1, 1},
                             Size{GPI_FR_SLOT, 32, 32},
                             Size{GPI_FR_SLOT_FOCUSED_DUR, 32, 32},
                             Size{GPI_BCK_ITEM, 32, 32},
                             Size{GPI_MNU_LOOT, 176, 33},
                             Size{GPI_MNU_ITEM_INFO, 176, 175},
                             Size{GPI_FR_PROGRESS, 146, 24},
                             Size{GPI_ICON_ATTACK, 12, 14},
                             Size{GPI_MNU_QUEST_DIALOG, 176, 208},
                             Size{GPI_BCK_QUEST_DIALOG, 176, 208},
                             Size{GPI_MNU_MAP_LEGEND, 176, 158},
                             Size{GPI_FR_MAP, 136, 136}}) {
        // Reset for each picture, so a size that was not written shows as 0 and not as that of the
        // picture before.
        lumora::i32 w = 0, h = 0;
        lumora::GetPictureSize(graphics_->pictures[size.id], w, h);
        EXPECT_EQ(w, size.w) << kGuiPictureSlots[size.id].name;
        EXPECT_EQ(h, size.h) << kGuiPictureSlots[size.id].name;
    }
    // Flags are found by country code and have no picture slot, so they cannot be part of the list
    // above.
    lumora::i32 w = 0, h = 0;
    lumora::GetPictureSize(graphics_->GetCountryFlag("sm"), w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 11);
}

// One way to break the full art pack. The edit runs on a copy before it is mounted, then the load
// stage must return false and log the assertion. That text is the failing expression exactly as
// written in the source, inner quotes included, so rewording the expression there means changing
// it here.
struct FailureCase {
    const char* name;
    std::function<void(PackBuilder&)> edit;
    std::function<bool(GameGraphics&)> load;  // the stage that must fail
    const char* assertion;
};

// Init takes the data as an argument, so this hands back the pointer that the test has already
// stored in the store.
bool InitStage(GameGraphics& graphics) {
    return graphics.Init(graphics.g_data);
}
// Runs without Init before it: the main window stage needs only g_data to reach its own
// assertions.
bool MainWndStage(GameGraphics& graphics) {
    return graphics.LoadMainWndGraphic();
}

// GoogleTest finds this function by argument type and prints the case name with it. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class GameGraphicsFailure : public GameGraphicsTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GameGraphicsFailure, StopsWithTheAssertion) {
    PackBuilder pack = ArtPack();
    GetParam().edit(pack);
    Mount(pack);
    // Set directly because the stage under test may be Init itself or a later one that runs alone.
    graphics_->g_data = &data_;
    EXPECT_FALSE(GetParam().load(*graphics_));
    // The log is compared up to the closing backtick, so an expression that merely begins with the
    // expected text does not count.
    EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
    // A missing required picture must do more than fail the load: it also asks the program to
    // quit.
    EXPECT_TRUE(system_.IsQuitRequested());
}

// The lambda holds its own copy of the name. The case table lives until the program ends, long
// after the argument strings are gone, so a reference would dangle.
std::function<void(PackBuilder&)> Without(const std::string& entry) {
    return [entry](PackBuilder& pack) { pack.Remove(entry); };
}

// Swaps in a small tree that is complete except for this node, so the assertion for this node is
// the one that stops Init.
std::function<void(PackBuilder&)> GuiWithout(const std::string& node) {
    return [node](PackBuilder& pack) { ReplaceTree(pack, "ingame/gui", SmallGui({}, node)); };
}

// Here all nodes export, and Init fails later, when it makes the pressed copy of the renamed
// picture.
std::function<void(PackBuilder&)> GuiWithoutPicture(const std::string& source) {
    return [source](PackBuilder& pack) { ReplaceTree(pack, "ingame/gui", SmallGui({}, "", source)); };
}

// Each case breaks one thing, so that the stage gets past its earlier checks. Without takes the
// lower-case entry name, as in icons/bufficons.dt, even where the expression says icons/BuffIcons.
const FailureCase kFailures[] = {
    {"NoGuiTree", Without("ingame/gui.dt"), InitStage, "gui_resource->Init(g_data, \"ingame/gui\")"},
    {"NoButtons", GuiWithout("palette/common/buttons"), InitStage,
     "gui_resource->ExportNode(\"palette/common/buttons\", &gui_palette)"},
    {"NoWindows", GuiWithout("palette/windows"), InitStage,
     "gui_resource->ExportNode(\"palette/windows\", &gui_palette)"},
    {"NoIcons", GuiWithout("palette/icons"), InitStage,
     "gui_resource->ExportNode(\"palette/icons\", &gui_palette)"},
    {"NoHelp", GuiWithout("palette/help"), InitStage,
     "gui_resource->ExportNode(\"palette/help\", &help_palette)"},
    {"NoSoftKey", GuiWithoutPicture("btn_soft"), InitStage, "st_btn_soft_press"},
    {"NoSendButton", GuiWithoutPicture("btn_send"), InitStage, "st_btn_send_press"},
    {"NoKeyboardButton", GuiWithoutPicture("btn_keyboard"), InitStage, "st_btn_keyboard_press"},
    {"NoKey", GuiWithoutPicture("bck_key"), InitStage, "st_kbd_bck_key_press"},
    {"NoBigKey", GuiWithoutPicture("bck_key_big"), InitStage, "st_kbd_bck_key_big_press"},
    {"NoSpace", GuiWithoutPicture("bck_space"), InitStage, "st_kbd_bck_space_press"},
    {"NoBigSpace", GuiWithoutPicture("bck_space_big"), InitStage, "st_kbd_bck_space_big_press"},
    {"HelpNameTwice",
     [](PackBuilder& pack) {
         // Help pictures are keyed by name alone, so the first "map" goes in and the second insert
         // reports a duplicate. Among the GUI nodes, by contrast, a repeated name is allowed and
         // the first one exported wins.
         ReplaceTree(pack, "ingame/gui", SmallGui({{"palette/help", "map"}, {"palette/help", "map"}}));
     },
     InitStage, "help_images.insert(value).second"},
    {"NoFlagsTree", Without("ingame/flags.dt"), InitStage,
     "country_flags_resource->Init(g_data, \"ingame/flags\")"},
    {"NoFlagsNode",
     [](PackBuilder& pack) {
         // The tree exists and opens, so the load passes the assertion of the case above and stops
         // at the missing "flags" node.
         PictureSet set("ingame/flags");
         set.AddGroup("other");
         ReplaceTree(pack, "ingame/flags", set);
     },
     InitStage, "country_flags_resource->ExportNode(\"flags\", &country_flags_palette)"},
    {"NoMainWndTree", Without("ingame/main_wnd.dt"), MainWndStage,
     "main_wnd_resource->Init(g_data, \"ingame/main_wnd\")"},
    {"NoMainWndNode",
     [](PackBuilder& pack) {
         // The picture has the right name but sits in the wrong node, so the tree opens and the
         // export of "palette" fails.
         PictureSet set("ingame/main_wnd");
         set.AddPicture("other", "main_back", Canvas(2, 2, 0xFF102030));
         ReplaceTree(pack, "ingame/main_wnd", set);
     },
     MainWndStage, "main_wnd_resource->ExportNode(\"palette\", &main_wnd_palette)"},
    {"NoFocusedMainButton",
     [](PackBuilder& pack) {
         // The plain button is there but its focused form is not. The pressed copy is made from
         // the focused one, so it comes out null.
         PictureSet set("ingame/main_wnd");
         set.AddPicture("palette", "main_back", Canvas(2, 2, 0xFF102030));
         set.AddPicture("palette", "btn_main", Canvas(2, 2, 0xFF102030));
         ReplaceTree(pack, "ingame/main_wnd", set);
     },
     MainWndStage, "st_btn_main_press"},
    {"NoInGameTree", Without("ingame/ingame.dt"), [](GameGraphics& g) { return g.LoadInGameResources(); },
     "in_game_resource->Init(g_data, \"ingame/ingame\")"},
    {"NoEffectsTree", Without("fxs/effects.dt"), [](GameGraphics& g) { return g.LoadEffectsGraphic(); },
     "effects_resource->Init(g_data, \"fxs/effects\")"},
    {"NoBuffIconsTree", Without("icons/bufficons.dt"), [](GameGraphics& g) { return g.LoadBuffIcons(); },
     "buff_icons_resource->Init(g_data, \"icons/BuffIcons\")"},
};

// GoogleTest builds the test names from these strings, so each must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GameGraphicsFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The demo's help pages: text in both languages, and every picture they name among the loaded help pictures.
TEST_F(GameGraphicsTest, DemoHelpPagesNameLoadedHelpPictures) {
    // The shared art has no help pictures, so the help data is added to this test's own copy of
    // the pack.
    PackBuilder pack = ArtPack();
    gamedata::fixtures::AddHelp(pack);
    Mount(pack);
    ASSERT_TRUE(graphics_->Init(&data_));
    const std::map<std::string, std::pair<lumora::i32, lumora::i32>> sizes = {{"help_keys", {40, 30}},
                                                                              {"help_radial", {40, 40}},
                                                                              {"help_window", {64, 40}},
                                                                              {"help_list", {80, 36}}};
    // The equal count rules out extra pictures, and the loop below finds each expected one.
    // Together they make the two sets the same.
    EXPECT_EQ(graphics_->help_images.size(), sizes.size());
    for (const auto& [name, size] : sizes) {
        const auto it = graphics_->help_images.find(lumora::String(name.c_str()));
        ASSERT_NE(it, graphics_->help_images.end()) << name;
        lumora::i32 w = 0, h = 0;
        lumora::GetPictureSize(it->value, w, h);
        EXPECT_EQ(std::make_pair(w, h), size) << name;
    }
    for (const char* stem : gamedata::kHelpTopicStems) {
        SCOPED_TRACE(stem);
        // A new reader for each topic, so no section of one file can satisfy the checks of the
        // next.
        TextReader reader;
        reader.SetSystem(&system_);
        ASSERT_TRUE(reader.Load(lumora::String((std::string("help/") + stem + ".top").c_str())));
        lumora::Vector<lumora::WString> sections;
        reader.GetSectionNames(sections);
        EXPECT_FALSE(sections.empty());
        for (const lumora::WString& section : sections) {
            EXPECT_FALSE(reader.GetValue(section, u"text_eng").empty());
            EXPECT_FALSE(reader.GetValue(section, u"text_rus").empty());
            // The picture is optional for a section, unlike the two texts. When one is named it
            // must be loaded, and the name is converted to UTF-8 because help_images is keyed by
            // narrow strings.
            const lumora::WString pic = reader.GetValue(section, u"pic");
            if (!pic.empty()) {
                EXPECT_NE(graphics_->help_images.find(lumora::WStrToUtf8(pic)), graphics_->help_images.end());
            }
        }
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGraphicsTest, OptionalPicturesLeaveSlotsEmpty) {
    PackBuilder pack = ArtPack();
    PictureSet gui = SmallGui({{"palette/icons", "icon_ok"}, {"palette/help", "map"}});
    // A name in two nodes comes from the node exported first: the windows come before the icons.
    gui.AddPicture("palette/windows", "icon_ok", Canvas(3, 3, 0xFF405060));
    ReplaceTree(pack, "ingame/gui", gui);
    PictureSet in_game("ingame/ingame");
    // The whole in-game tree is this single cursor, which shows that the in-game stage does not
    // insist on its other pictures.
    in_game.AddPicture("palette/cursors", "cursor_walk", Canvas(2, 2, 0xFF102030));
    ReplaceTree(pack, "ingame/ingame", in_game);
    Mount(pack);

    ASSERT_TRUE(graphics_->Init(&data_));
    lumora::i32 w = 0, h = 0;
    // A width of 3 tells the two pictures apart: the one from the windows is 3 x 3, the one from
    // the icons 2 x 2. The icon was added to the set first, so the order of export decides, not
    // the order of adding.
    lumora::GetPictureSize(graphics_->pictures[GPI_ICON_OK], w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(graphics_->pictures[GPI_ICON_BACK], nullptr);
    EXPECT_EQ(graphics_->pictures[GPI_QUEST_GIVER], nullptr);
    // A missing animation must leave its run null as well as its slot, so the two always agree.
    EXPECT_EQ(graphics_->animation_runs[GPI_QUEST_GIVER], nullptr);
    ASSERT_EQ(graphics_->help_images.size(), 1u);
    EXPECT_NE(graphics_->help_images.find(lumora::String("map")), graphics_->help_images.end());

    ASSERT_TRUE(graphics_->LoadInGameResources());
    EXPECT_NE(graphics_->pictures[GPI_CURSOR_WALK], nullptr);
    EXPECT_EQ(graphics_->pictures[GPI_S1], nullptr);
    EXPECT_EQ(graphics_->pictures[GPI_ARROW_FIRE], nullptr);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGraphicsTest, MainWindowPicturesAreReleasedAndReadAgain) {
    Mount(ArtPack());
    ASSERT_TRUE(graphics_->Init(&data_));
    ASSERT_TRUE(graphics_->LoadMainWndGraphic());
    lumora::DtResource* first = graphics_->main_wnd_resource;
    // Loading again while the tree is loaded succeeds and keeps the same resource, so pictures
    // handed out earlier stay in place.
    EXPECT_TRUE(graphics_->LoadMainWndGraphic());
    EXPECT_EQ(graphics_->main_wnd_resource, first);

    graphics_->ReleaseMainWndGraphic();
    EXPECT_EQ(graphics_->main_wnd_resource, nullptr);
    // Releasing must clear the slots too, or they would point into the released resource. The GUI
    // slots belong to another tree and stay filled.
    ExpectSlots(GuiTree::kMainWnd, false);
    ExpectSlots(GuiTree::kGui, true);

    ASSERT_TRUE(graphics_->LoadMainWndGraphic());
    ExpectSlots(GuiTree::kMainWnd, true);
    // The pressed copy is made anew from the freshly read picture. The difference is again 5, not
    // 10, so nothing carries over from the first load.
    EXPECT_EQ(graphics_->pictures[GPI_BTN_MAIN_PRESS]->darkness,
              graphics_->pictures[GPI_BTN_MAIN_FOCUSED]->darkness + 5);
    lumora::i32 w = 0, h = 0;
    lumora::GetPictureSize(graphics_->pictures[GPI_MAIN_BACK], w, h);
    EXPECT_EQ(w, 220);
    graphics_->ReleaseMainWndGraphic();
    // A second release finds nothing loaded and must do nothing, without an assertion.
    graphics_->ReleaseMainWndGraphic();
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGraphicsTest, WorldStagesLoadOnce) {
    Mount(ArtPack());
    // The world stages run here without Init, so they depend on the shared data but not on the GUI
    // tree.
    graphics_->g_data = &data_;
    ASSERT_TRUE(graphics_->LoadInGameResources());
    ASSERT_TRUE(graphics_->LoadEffectsGraphic());
    ASSERT_TRUE(graphics_->LoadBuffIcons());
    const lumora::DtResource* resources[] = {graphics_->in_game_resource, graphics_->effects_resource,
                                             graphics_->buff_icons_resource};
    // A copy of all the slots, so the comparison below also catches a second load that keeps the
    // resource but replaces a picture.
    std::vector<lumora::Picture*> before(std::begin(graphics_->pictures), std::end(graphics_->pictures));
    ASSERT_TRUE(graphics_->LoadInGameResources());
    ASSERT_TRUE(graphics_->LoadEffectsGraphic());
    ASSERT_TRUE(graphics_->LoadBuffIcons());
    EXPECT_EQ(graphics_->in_game_resource, resources[0]);
    EXPECT_EQ(graphics_->effects_resource, resources[1]);
    EXPECT_EQ(graphics_->buff_icons_resource, resources[2]);
    EXPECT_EQ(std::vector<lumora::Picture*>(std::begin(graphics_->pictures), std::end(graphics_->pictures)),
              before);
    // Stays null even with the buff icons loaded, so it must not be drawn as an icon.
    EXPECT_EQ(graphics_->pictures[GPI_BUFF_ICON_BASE], nullptr);
}

// One lookup of a rank icon. Alliance 0 takes the icons ending in _N and alliance 1 those ending
// in _P; big chooses between the two lookup methods.
struct RankCase {
    const char* name;
    bool big;
    lumora::i32 alliance, rank;
    int slot;  // -1: an assertion and null
    const char* assertion;
};

class RankIcons : public GameGraphicsTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankIcons, GiveTheirSlot) {
    Mount(ArtPack());
    // Init alone is enough, since the rank icons are part of the GUI tree.
    ASSERT_TRUE(graphics_->Init(&data_));
    const RankCase& c = GetParam();
    lumora::Picture* icon =
        c.big ? graphics_->GetRankIcon(c.alliance, c.rank) : graphics_->GetSmallRankIcon(c.alliance, c.rank);
    if (c.slot < 0) {
        EXPECT_EQ(icon, nullptr);
        EXPECT_TRUE(Asserted(c.assertion));
    } else {
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, graphics_->pictures[c.slot]);
        EXPECT_FALSE(system_.IsQuitRequested());
    }
}

// The cases sit at the edges of the range: rank 11 has an icon, while 12 and -1 are refused. Rank
// 0 is valid but differs by size: the small lookup gives the same icon for both alliances, the big
// one asserts. Each bad case has only one wrong argument, so the expected assertion is the one
// that fires.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankIcons,
    testing::Values(RankCase{"SmallNoRankNegative", false, 0, 0, GPI_ICON_RANK_NO, nullptr},
                    RankCase{"SmallNoRankPositive", false, 1, 0, GPI_ICON_RANK_NO, nullptr},
                    RankCase{"SmallPositive3", false, 1, 3, GPI_ICON_RANK_3_P, nullptr},
                    RankCase{"SmallNegative3", false, 0, 3, GPI_ICON_RANK_3_N, nullptr},
                    RankCase{"SmallRank12", false, 0, 12, -1, "ActorRanks::IsValid(rank)"},
                    RankCase{"SmallAlliance2", false, 2, 5, -1, "ActorAlliances::IsValid(alliance)"},
                    RankCase{"BigPositive11", true, 1, 11, GPI_ICON_B_RANK_11_P, nullptr},
                    RankCase{"BigNegative11", true, 0, 11, GPI_ICON_B_RANK_11_N, nullptr},
                    RankCase{"BigPositive1", true, 1, 1, GPI_ICON_B_RANK_1_P, nullptr},
                    RankCase{"BigNoRank", true, 1, 0, -1, "rank != ActorRanks::Rank_None"},
                    RankCase{"BigAlliance2", true, 2, 5, -1, "ActorAlliances::IsValid(alliance)"},
                    RankCase{"BigNegativeRank", true, 0, -1, -1, "ActorRanks::IsValid(rank)"}),
    [](const testing::TestParamInfo<RankCase>& info) { return info.param.name; });

class MonsterPalettes : public GameGraphicsTest {
protected:
    // Both monsters have a name, but only the wolf has a palette file, found as "monsters/" + name
    // + "_plt.dat". The wolf's set holds grey at index 0 and brown at index 1. The table is read
    // from the pack, so the pack must be mounted first.
    void MountMonsters() {
        PackBuilder pack;
        pack.Add("monsters_dt.dat", gamedata::StringTableWriter().Add(1, u"wolf").Add(2, u"slime").Write());
        pack.Add("monsters/wolf_plt.dat", gamedata::WriteColorRemapSet({{"grey", {0x111111}, {0x222222}},
                                                                        {"brown", {0x333333}, {0x444444}}}));
        Mount(pack);
        ASSERT_TRUE(monster_dts_.LoadTable("monsters_dt.dat"));
        // This pack has no GUI tree, so Init would fail; the palette lookup needs only the data.
        graphics_->g_data = &data_;
    }
};

TEST_F(MonsterPalettes, LoadOncePerTreeAndEmptyOnALocationChange) {
    MountMonsters();
    // A negative index means no palette. It returns before anything is read, so the cache stays
    // empty.
    EXPECT_EQ(graphics_->GetMonsterPalette(1, -1), nullptr);
    EXPECT_TRUE(graphics_->monster_palettes.empty());

    const lumora::ColorRemap* brown = graphics_->GetMonsterPalette(1, 1);
    ASSERT_NE(brown, nullptr);
    ASSERT_EQ(brown->count, 1);
    // Only the low 24 bits, the color itself, are compared; the top byte is left open.
    EXPECT_EQ(brown->to[0] & 0xFFFFFF, 0x444444u);
    // The cache is keyed by monster id and holds the whole set. Asking for index 0 after index 1
    // gives a pointer into the set already loaded, and the size stays 1.
    EXPECT_EQ(graphics_->GetMonsterPalette(1, 0), &graphics_->monster_palettes.find(1)->value->remaps[0]);
    EXPECT_EQ(graphics_->GetMonsterPalette(1, 1), brown);
    EXPECT_EQ(graphics_->monster_palettes.size(), 1u);

    // The set has two entries, so index 2 is the first one past the end. It is an assertion and
    // null, unlike the silent -1.
    EXPECT_EQ(graphics_->GetMonsterPalette(1, 2), nullptr);
    EXPECT_TRUE(Asserted("palette"));

    graphics_->ClearMonsterPalettes();
    graphics_->ClearMonsterAnimations();
    graphics_->ClearIAObjectAnimations();
    EXPECT_TRUE(graphics_->monster_palettes.empty());
    EXPECT_TRUE(graphics_->monster_animations.empty());
    EXPECT_TRUE(graphics_->ia_object_animations.empty());
    // The pack has no animation data, so both animation lookups give null.
    EXPECT_EQ(graphics_->GetMonsterAnimation(1, 0), nullptr);
    EXPECT_EQ(graphics_->GetIAObjectAnimation(1, 0), nullptr);
    // Clearing does not block later use: the next request reads the file again.
    EXPECT_NE(graphics_->GetMonsterPalette(1, 1), nullptr);
}

TEST_F(MonsterPalettes, AMissingFileIsCachedEmpty) {
    MountMonsters();
    // Monster 2 is the slime. The first request fails to find the file in the pack and stores an
    // empty set for the id.
    EXPECT_EQ(graphics_->GetMonsterPalette(2, 0), nullptr);
    EXPECT_TRUE(Asserted("item != npos"));
    // Has to be checked before the second request, because the log keeps every line and the next
    // call adds this very assertion.
    EXPECT_FALSE(Asserted("palette"));
    ASSERT_EQ(graphics_->monster_palettes.size(), 1u);
    // The empty set is now found in the cache, so index 0 lies past its end and the palette
    // assertion is logged this time. The file is not looked for again.
    EXPECT_EQ(graphics_->GetMonsterPalette(2, 0), nullptr);
    EXPECT_TRUE(Asserted("palette"));
}

TEST_F(GameGraphicsTest, HeroAnimationDataNeedsItsRecord) {
    // The test mounts no pack of its own, so the load has the data pointer but no animation record
    // and must return false.
    graphics_->g_data = &data_;
    EXPECT_FALSE(graphics_->LoadAnimationDB());
}

}  // namespace
}  // namespace game_test
