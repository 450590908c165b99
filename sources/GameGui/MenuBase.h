// MenuBase: the form every menu derives from: window background and frame, soft keys and keyboard key,
// key routing to virtual operations, the fixed build order, the input lock and the GUI root's bookkeeping.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Button.h"
#include "sources/GameGui/ClippedFrame.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/IconButton.h"
#include "sources/GuiPictureId.h"

namespace lumora {
struct Picture;
}

struct GlobalData;
class GameGui;

// Widget ids of the three keys every menu has; a menu numbers its own widgets from kFirstMenuWidgetId.
constexpr lumora::i16 kLeftSoftKeyId = 0;
constexpr lumora::i16 kRightSoftKeyId = 1;
constexpr lumora::i16 kKeyboardKeyId = 2;
constexpr lumora::i16 kFirstMenuWidgetId = 3;

// Built once by GameGui and never destroyed before it; hidden, disabled and detached from GameGui until
// shown on the root form's stack. While shown it is a child of GameGui (unless shown modally).
class MenuBase : public Form {
public:
    static constexpr lumora::u32 kInputLockTicks = 10;
    static constexpr lumora::i16 kClientAreaWidth = 176;
    static constexpr lumora::i16 kClientAreaHeight = 208;

    MenuBase();
    ~MenuBase() override;

    // Counts the input lock down, then the form's update.
    void Update() override;
    void OnEnabledChanged() override;
    // Ignored during the input lock; else the form's routing, then the menu's key operations for a KeyDown
    // nobody took.
    void HandleEvent(lumora::InputEvent& event) override;
    // Click from ids 0, 1, 2 calls the soft-key operations; the rest as a form.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Focus, Layout, FillContent, ApplyInputMode and the input lock when enabled.
    void OnShow() override;
    // Attaches the menu and the forms above it to GameGui and moves the foreground window up to them.
    void OnActivate() override;
    // Detaches the menu from GameGui: its modal host draws it.
    void OnShowModal() override;
    // Detaches the menu and hands the foreground window down the opener chain; ends the input lock.
    void OnHide() override;

    // question_id and answer as MenuConfirm reports them: answer 0 confirmed, 1 cancelled.
    virtual void OnConfirm(lumora::u16 /*question_id*/, lumora::u16 /*answer*/) {}
    // A count chosen in MenuCountSelect.
    virtual void AcceptCount(lumora::i16 /*count_id*/, lumora::u16 /*count*/) {}
    // The choice stored in MenuLogin: 0 list the servers, 1 list the SMS offers.
    virtual void OnLoginAccepted(lumora::u16 /*action*/) {}
    virtual void SetupWindowFrame();
    virtual void SetupClientArea();
    virtual void SetupLeftSoftKey();
    virtual void SetupRightSoftKey();
    // Builds the menu's own widgets, once.
    virtual void CreateContent() {}
    // The common window layout; every menu's own layout calls it first.
    virtual void Layout();
    // Fills texts and values from the game state.
    virtual void FillContent() {}
    // Copies the configured text input mode into the menu's edit boxes.
    virtual void ApplyInputMode() {}
    virtual void OnKeyLeft() {}
    virtual void OnKeyRight() {}
    virtual void OnKeyUp() {}
    virtual void OnKeyDown() {}
    virtual void OnKeyFire() {}
    virtual void OnLeftSoftKey() {}
    virtual void OnRightSoftKey() {}
    virtual void OnKeyboardKey() {}

    // Called once by GameGui::Init: attaches the window parts, then the set-up operations, CreateContent,
    // FillContent, Layout and ApplyInputMode in this order.
    void Init(GlobalData* data);
    void SetupKeyboardKey();
    // Lays the menu out again when the variant changes; non-zero makes the client area fill the screen.
    void SetLayoutVariant(lumora::i32 variant);
    void SetMayBeForeground(lumora::u32 flag) { may_be_foreground = flag; }
    void EnableInputLock() { input_lock_enabled = 1; }

    // All three keys hidden while the menu is disabled; otherwise each by its visibility flag.
    void ApplySoftKeys();
    void SetLeftSoftKeyVisible(lumora::u32 flag);
    void SetRightSoftKeyVisible(lumora::u32 flag);
    void ShowKeyboardKey();

    // The shared GUI picture of that slot, or null (also before Init).
    lumora::Picture* GuiPicture(GuiPictureId slot) const;
    // The menu that widget is, or null for any other widget (a plain form, null).
    static MenuBase* FromWidget(const Widget* widget);
    // A form that is a menu whose may_be_foreground is set.
    static bool MayBeForeground(const Widget* widget);

    GlobalData* g_data = nullptr;
    ClippedFrame client_area;  // the window background, tiled with "bck_main"
    Frame window_frame;        // the window; menus hang their content on it
    IconButton left_soft_key;
    IconButton right_soft_key;
    Button keyboard_key;
    lumora::i32 layout_variant = 0;
    lumora::u32 may_be_foreground = 1;
    lumora::u32 input_lock_enabled = 0;
    lumora::u32 input_lock = 0;                   // ticks left
    lumora::u32 soft_key_visible[3] = {1, 1, 0};  // left soft key, right soft key, keyboard key

private:
    // Every existing menu, newest first, so that the forms of a stack can be told apart from menus.
    static MenuBase* first_menu;
    MenuBase* next_menu = nullptr;

    // g_data->game_gui, or null after logging the assertion from that line.
    GameGui* RequireGui(int line) const;
};
