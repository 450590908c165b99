// The debug overlay: a column of values from the debug block, drawn over the world.
#include "sources/DebugInfo.h"

#include <initializer_list>

#include "engine/core/text.h"
#include "engine/render/font.h"
#include "sources/Console.h"
#include "sources/FontStyle.h"
#include "sources/GlobalData.h"

using lumora::i32;

namespace {

// Prints a column of debug values over the world. The console's flags choose the groups, and each
// printed line moves the column down by 10 pixels, so a group that is switched off leaves no gap.
// Each line is built in the debug block's own string, and the font's state is saved before the
// first line and put back after the last.
constexpr i32 kLeft = 50;
constexpr i32 kTop = 42;
constexpr i32 kLineStep = 10;

// Writes lines of "<caption><value>[:<value>...]" one under the other.
class OverlayColumn {
public:
    OverlayColumn(lumora::Font* font, lumora::String* line) : font_(font), line_(line) {}

    void Line(const char* caption, std::initializer_list<i32> values) {
        *line_ = caption;
        // Empty before the first value only, so 3, 4 and 0 after "LOC: " give "LOC: 3:4:0".
        const char* separator = "";
        for (i32 value : values) {
            *line_ += separator;
            *line_ += lumora::IntToStr(value);
            separator = ":";
        }
        font_->DrawText(line_->c_str(), kLeft, y_);
        y_ += kLineStep;
    }

private:
    lumora::Font* font_;
    lumora::String* line_;
    i32 y_ = kTop;
};

}  // namespace

void DrawDebugInfo(GlobalData* g_data) {
    DebugInfo& info = g_data->debug_info;
    const lumora::u32 flags = g_data->console->flags;
    lumora::Font* font = g_data->font_5b;
    FontStyle saved;
    saved.Save(font);
    font->color = 0xFFFF;

    OverlayColumn column(font, &info.line);
    // The rate is 16.16 fixed point; the shift drops the fraction, so 59.9 shows as 59.
    if (flags & kConsoleFps)
        column.Line("FPS: ", {info.frame_rate >> 16});
    if (flags & kConsolePos)
        column.Line("LOC: ", {info.location_x, info.location_y, info.location_z});
    if (flags & kConsoleInfo) {
        column.Line("VK: ", {info.last_key});
        column.Line("CUR C: ", {info.cursor_cell_x, info.cursor_cell_y});
        column.Line("CUR R: ", {info.cursor_x >> 16, info.cursor_y >> 16});
        column.Line("PING: ", {info.ping});
        column.Line("MPING: ", {info.max_ping});
        column.Line("PING#: ", {info.ping_count});
        column.Line("PL#: ", {info.actor_count});
        column.Line("PL DRW#: ", {info.players_drawn});
        // Cleared only after its line is printed; while the info flag is off, the count is left to
        // run on.
        info.players_drawn = 0;
        column.Line("CRNG: ", {info.chase_range});
        column.Line("BFS#: ", {info.buff_count});
        column.Line("FXS#: ", {info.effect_count});
        column.Line("BF_R: ", {info.buffs_to_remove});
        column.Line("BF_C: ", {info.removals_confirmed});
    }
    saved.Restore(font);
}
