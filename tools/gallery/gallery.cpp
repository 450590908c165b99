// The window gallery: each row's window drawn in every language on every screen, recorded and checked.
#include "tools/gallery/gallery.h"

#include <algorithm>
#include <utility>

#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameProject.h"
#include "sources/GuiPictureTable.h"
#include "tools/gallery/blood_check.h"
#include "tools/gallery/cover_painter.h"
#include "tools/gallery/draw_record.h"
#include "tools/gallery/facing_checks.h"
#include "tools/gallery/keyboard_check.h"
#include "tools/gallery/legend_check.h"
#include "tools/gallery/open_areas.h"
#include "tools/gallery/scrolled_views.h"
#include "tools/gallery/see_through.h"

namespace gallery {
namespace {

// The update steps a window takes to settle after a change of language or screen (sliding texts and
// flashing frames go on, as they do for a player).
constexpr int kSettleSteps = 3;

bool HasArea(const Widget& widget) {
    return widget.width > 0 && widget.height > 0;
}

lumora::Rect Join(const lumora::Rect& a, const lumora::Rect& b) {
    return lumora::Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                        std::max(a.y1, b.y1)};
}

// A menu's window: what its background (the client area, when it has a picture) and its window frame
// cover; the whole menu when neither has a size.
lumora::Rect WindowRect(const Widget& checked) {
    const MenuBase* menu = MenuBase::FromWidget(&checked);
    if (!menu)
        return WidgetRect(checked);
    const bool background =
        menu->client_area.Visible() && HasArea(menu->client_area) && menu->client_area.background.Picture();
    const bool frame = HasArea(menu->window_frame);
    if (background && frame)
        return Join(WidgetRect(menu->client_area), WidgetRect(menu->window_frame));
    if (background)
        return WidgetRect(menu->client_area);
    return frame ? WidgetRect(menu->window_frame) : WidgetRect(*menu);
}

// The checked window an owner draws for and the area it keeps to: the screen for a menu's soft keys and
// keyboard key, which stand at the screen's bottom, the window for all else it draws; the keyboard keeps to
// itself.
ElementPlace PlaceOf(const Widget* owner, const std::vector<const Widget*>& checked,
                     const std::vector<CheckedWindow>& windows, const lumora::Rect& screen) {
    ElementPlace place;
    std::vector<const Widget*> path;
    for (const Widget* widget = owner; widget; widget = widget->Parent()) {
        const MenuBase* menu = MenuBase::FromWidget(widget);
        const auto found = std::find(checked.begin(), checked.end(), widget);
        if (found != checked.end()) {
            const size_t i = static_cast<size_t>(found - checked.begin());
            const auto on_path = [&](const Widget* part) {
                return std::find(path.begin(), path.end(), part) != path.end();
            };
            const bool key = menu && (on_path(&menu->left_soft_key) || on_path(&menu->right_soft_key) ||
                                      on_path(&menu->keyboard_key));
            place.window = static_cast<int>(i);
            place.limit = key ? screen : windows[i].rect;
            return place;
        }
        if (menu)
            return place;  // a window that is not under check
        path.push_back(widget);
    }
    return place;
}

// Every text button of the game: the main menu's four within a pixel of their middle, the others within
// one and a half; the keyboard's character keys show one character each on the keyboard font's line, which
// is what stands in their middle ("'" or "-" cannot).
std::vector<TextButtonUnderCheck> TextButtons(GameGui& gui) {
    std::vector<TextButtonUnderCheck> buttons;
    const MenuMain& main = *gui.menu_main;
    for (const TextButton* button : {&main.btn_play, &main.btn_settings, &main.btn_web_site, &main.btn_sms})
        buttons.push_back({button, &button->caption, 2});
    for (const TextButton* button : {&gui.menu_login->btn_register, &gui.menu_settings->btn_reset_help})
        buttons.push_back({button, &button->caption, 3});
    for (const TextButton& key : gui.virtual_kbd.symb_buttons)
        buttons.push_back({&key, &key.caption, 3, 0});
    return buttons;
}

}  // namespace

std::string Shot::FileStem() const {
    std::string stem(row < 10 ? "0" : "");
    stem.append(std::to_string(row)).append("-").append(window);
    if (!view.empty())
        stem.append("-").append(view);
    return stem + "-" + screen.name + "-" + kLanguageNames[language];
}

std::string Shot::Label() const {
    std::string label = window;
    if (!view.empty())
        label.append(" scrolled ").append(view);
    return label + ", " + kLanguageNames[language] + ", " + screen.name;
}

Gallery::Gallery() = default;
Gallery::~Gallery() = default;

bool Gallery::Start(std::string& error) {
    if (!game_.Start(GalleryScenario(), error))
        return false;
    for (int language = 0; language < 2; ++language) {
        game_.SetLanguage(language);
        captions_[language].AddStringTables(game_.Game().language);
        captions_[language].AddDataTexts(static_cast<size_t>(language));
        for (const std::u16string& text : PlayersTexts())
            captions_[language].AddPlayersText(text);
    }
    game_.SetLanguage(0);
    return true;
}

bool Gallery::Capture(int row, const std::function<void(const Shot&)>& each, std::string& error) {
    const GalleryWindow& window = GalleryWindows()[static_cast<size_t>(row)];
    // A player changes the language in the settings, over the game screen or the main menu, and opens
    // the window afterwards; the screen may turn while the window is open.
    SettleChatLines(game_);
    for (int language = 0; language < 2; ++language) {
        game_.SetScreen(kDesktopScreen);
        CloseToBase(game_);
        game_.SetLanguage(language);
        if (!window.open(game_, error)) {
            error = std::string(kLanguageNames[language]) + ": " + error;
            return false;
        }
        if (game_.QuitRequested()) {
            error = "an assertion ended the program:\n" + game_.Errors();
            return false;
        }
        for (const Screen& screen : {kDesktopScreen, kHandheldScreen}) {
            each(Draw(row, screen, language));
            std::vector<ScrolledView> views = ScrolledViewsOf(game_.Gui(), window.name);
            for (size_t v = 0; v < views.size(); ++v) {
                if (!views[v].Scrolls())
                    continue;
                for (const ScrollStop stop : kScrollStops) {
                    if (views[v].MoveTo(stop))
                        each(DrawNow(row, screen, language,
                                     (views.size() > 1 ? std::to_string(v + 1) + "-" : "") + StopName(stop)));
                }
                views[v].Restore();
            }
        }
    }
    game_.SetScreen(kDesktopScreen);
    return true;
}

Shot Gallery::Draw(int row, const Screen& screen, int language) {
    game_.SetScreen(screen);
    game_.Steps(kSettleSteps);
    return DrawNow(row, screen, language, "");
}

Shot Gallery::DrawNow(int row, const Screen& screen, int language, const std::string& view) {
    const GalleryWindow& window = GalleryWindows()[static_cast<size_t>(row)];

    lumora::Render2D& render = *game_.Game().render;
    DrawRecorder recorder;
    recorder.Start(&render);
    game_.Draw();
    recorder.Stop();

    Shot shot;
    shot.window = window.name;
    shot.view = view;
    shot.row = row;
    shot.screen = screen;
    shot.language = language;
    shot.pixels = game_.Screenshot();

    const std::vector<const Widget*> checked = window.checked(game_);
    FrameUnderCheck frame;
    frame.record = &recorder.Record();
    frame.screen =
        lumora::Rect{0, 0, static_cast<lumora::i16>(screen.width), static_cast<lumora::i16>(screen.height)};
    for (const Widget* widget : checked)
        frame.windows.push_back({window.name, WindowRect(*widget)});
    for (const DrawnElement& element : recorder.Record().elements)
        frame.places.push_back(PlaceOf(element.owner, checked, frame.windows, frame.screen));
    frame.captions = &captions_[language];
    frame.all_captions = {&captions_[0], &captions_[1]};
    GameGui& gui = game_.Gui();
    const std::vector<const Widget*> chat = {&gui.menu_game->chat_console, &gui.menu_chat->ctb_history,
                                             &gui.menu_chat_new->vf_blocks};
    frame.shows_chat = [&chat](const Widget* owner) {
        for (const Widget* widget = owner; widget; widget = widget->Parent()) {
            if (std::find(chat.begin(), chat.end(), widget) != chat.end())
                return true;
        }
        return false;
    };
    frame.text_buttons = TextButtons(gui);
    frame.picture_name = [this](const lumora::ImageFrame* image) { return PictureName(image); };
    CoverPainter painter(&render);
    shot.findings = CheckFrame(frame, painter, words_);
    for (Finding& finding : FindSeeThrough(render, checked, frame.windows, OpenAreasOf(game_, window.name)))
        shot.findings.push_back(std::move(finding));
    if (std::find(checked.begin(), checked.end(), &gui.virtual_kbd) != checked.end()) {
        for (Finding& finding : CheckKeyboard(game_, painter, window.name))
            shot.findings.push_back(std::move(finding));
    }
    for (Finding& finding : CheckHeroFacings(game_, window.name))
        shot.findings.push_back(std::move(finding));
    for (Finding& finding : CheckHeroBlood(game_, window.name, shot.pixels))
        shot.findings.push_back(std::move(finding));
    for (Finding& finding : CheckLegendSwatches(game_, window.name, shot.pixels))
        shot.findings.push_back(std::move(finding));
    for (Finding& finding : CheckLegendLevels(game_, window.name, shot.pixels))
        shot.findings.push_back(std::move(finding));
    if (game_.QuitRequested())
        shot.findings.push_back({window.name, "an assertion ended the program:\n" + game_.Errors()});
    return shot;
}

std::string Gallery::PictureName(const lumora::ImageFrame* frame) {
    if (!frame)
        return "";
    // Slots that show the same picture are named together.
    std::string names;
    const GameGraphics& graphics = game_.Game().game_graphics;
    for (int slot = 0; slot < GPI_COUNT; ++slot) {
        for (const lumora::Picture* piece = graphics.pictures[slot]; piece; piece = piece->next) {
            if (piece->frame == frame && kGuiPictureSlots[slot].name) {
                names += (names.empty() ? "" : " or ") + std::string(kGuiPictureSlots[slot].name);
                break;
            }
        }
    }
    if (!names.empty())
        return names;
    const lumora::Image* image = frame->image.Get();
    return std::string("of ") + (image ? image->name.c_str() : "?") + " at " +
           RectText(lumora::Rect{frame->x, frame->y, static_cast<lumora::i16>(frame->x + frame->w),
                                 static_cast<lumora::i16>(frame->y + frame->h)});
}

}  // namespace gallery
