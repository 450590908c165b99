// Run spans: the unscaled screen rows of a picture piece drawn straight from an image's converted rows.
#pragma once

#include "engine/core/types.h"
#include "engine/render/image_runs.h"

namespace lumora {

// What a run span makes of each visible texel (alpha byte not 0); transparent texels are never written.
// The converted rows carry any tint already: copied they write what SpanTint writes, blended what
// SpanTintBlend writes.
enum class RunMode : u8 {
    kCopy,   // as SpanCopy
    kBlend,  // as SpanBlend
};

// Everything the run spans read, already clipped: the function only runs its loops. Each screen row
// covers `count` consecutive texels of one image row, starting at column `column`; forward spans put
// texel k of the row at dest[k], reversed ones (rows mirrored in x, or turned by 180 degrees) at
// dest[count - 1 - k].
struct RunParams {
    u32* dest = nullptr;  // first back-buffer word of the first row
    i32 pitch = 0;        // words from one row to the next
    i32 rows = 0;         // screen rows to draw, at least 1
    i32 count = 0;        // pixels a row, at least 1
    // The image's converted rows, read in place (a copy in the record would be read back at once across
    // the stores that made it).
    const RunRows* source = nullptr;
    u32 column = 0;  // the lowest texel column a row covers; column + count <= source->width
    u32 v = 0;       // 16.16 row coordinate of the first row, stepped by dv a row; a row reads the texture
    u32 dv = 0;      // row starting at texel ((v << source->row_shift) & source->v_mask) >> 16
    RunMode mode = RunMode::kCopy;
    bool reversed = false;
    i32 level = 16;  // 0..16
};

// Writes exactly what SpanCopy or SpanBlend write row by row over the same texels when their step is one
// texel a pixel. Copied rows go through the fastest copier the machine runs.
void DrawRunRows(const RunParams& p);

// The ways copied rows can be written: loops the compiler vectorises, or masked stores of 8 or 16 texels.
enum class RunCopier : u8 { kPortable, kAvx2, kAvx512 };

// Whether this machine runs the copier.
bool RunCopierAvailable(RunCopier copier);

// DrawRunRows with copied rows written by the given copier (the portable one where the machine lacks it),
// so that tests can hold every copier to the same output.
void DrawRunRowsWith(RunCopier copier, const RunParams& p);

}  // namespace lumora
