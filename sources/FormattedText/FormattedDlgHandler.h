// FormattedDlgHandler: the server's yes-or-no questions, each filled from a formatted string and asked in
// the confirmation box on behalf of the in-game screen.
#pragma once

#include "engine/core/types.h"

struct GlobalData;

// Dialog id -> formatted string and question id: 0 -> 0, 0; 1 -> 1, 2; 2 -> 2, 3; 3 -> 4, 1; 4 -> 7, 4.
// The in-game screen sends the player's answer.
class FormattedDlgHandler {
public:
    static constexpr lumora::u32 kDialogCount = 5;

    using DialogHandler = bool (FormattedDlgHandler::*)(const lumora::u8* packet);

    // The five handlers entered; no g_data yet.
    FormattedDlgHandler();

    // Dispatches an SVP_DLG_FORMATTED (u16 dialog id at 2, the parameter block from 4 to its size) by its
    // dialog id; the result of the dialog's handler, or of DefaultHandler for an id past the table. A null
    // packet is an assertion and false.
    bool HandleDialog(const lumora::u8* packet);
    // Logs "ERROR: No handler registered for dialog: <id>"; false.
    bool DefaultHandler(const lumora::u8* packet);
    bool OnDialog0(const lumora::u8* packet);
    bool OnDialog1(const lumora::u8* packet);
    bool OnDialog2(const lumora::u8* packet);
    bool OnDialog3(const lumora::u8* packet);
    bool OnDialog4(const lumora::u8* packet);

    GlobalData* g_data = nullptr;  // set by the session's Init
    DialogHandler handlers[kDialogCount];

private:
    // Fills the template from the packet's parameters and shows the question; a block that does not fill
    // the template is refused ("ERROR: Packet 52 refused: dialog <id> not filled, failed <check>") and no
    // question is shown. True either way.
    bool Ask(const lumora::u8* packet, lumora::i32 template_id, lumora::u16 question_id);
};
