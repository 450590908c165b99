// ImageRuns: converted colours and row extents of a direct-colour image, per palette.
#include "engine/render/image_runs.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/render/blit_palette.h"
#include "engine/render/color_effects.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/packed_color.h"

namespace lumora {
namespace {

bool OwnPalette(const Image& image, const ColorTable& palette) {
    for (i32 i = 0; i < image.palette_count; ++i)
        if (&image.palettes[i] == &palette)
            return true;
    return false;
}

u64 g_total_bytes = 0;  // all the caches hold but the prepared pieces' blocks
u64 g_byte_cap = ImageRuns::kDefaultByteCap;
u32 g_nothing_to_give = 0;  // 1 + the frame in which MakeRoom found nothing it may give up, or 0
constexpr u64 kTexelOfBytes = sizeof(u32) * ColorTable::kMaxColors;
// Entries MakeRoom gives up after one walk over all of them at most.
constexpr i32 kGiveUpAtOnce = 16;

u64 EntryBytes(u32 texels, u32 rows, bool compact) {
    return u64{texels} * (compact ? sizeof(u16) : sizeof(u32)) + u64{rows} * sizeof(RowExtent);
}

// The extent of a row with `visible` visible texels, the first at `first`, the last before `end`.
RowExtent ExtentOf(u32 visible, u32 first, u32 end) {
    if (visible == 0)
        return {0, 0, 1};
    return {static_cast<u16>(first), static_cast<u16>(end), static_cast<u16>(visible == end - first)};
}

// Converts one row of `width` indices through colours into out and returns the extent of the texels that
// `shown` finds visible. The conversion and the count of visible texels run in one loop without
// branches; only the ends are searched.
template <typename Texel, typename Shown>
[[gnu::always_inline]] inline RowExtent ConvertRowOf(const u8* __restrict indices,
                                                     const Texel* __restrict colours, Texel* __restrict out,
                                                     u32 width, Shown shown) {
    u32 visible = 0;
    for (u32 x = 0; x < width; ++x) {
        const Texel colour = colours[indices[x]];
        out[x] = colour;
        visible += shown(colour) ? 1u : 0u;
    }
    if (visible == 0)
        return ExtentOf(0, 0, 0);
    u32 first = 0, end = width;
    while (!shown(out[first]))
        ++first;
    while (!shown(out[end - 1]))
        --end;
    return ExtentOf(visible, first, end);
}

// Full colours: visible where the alpha byte is not 0.
__attribute__((target_clones("avx2", "default"))) RowExtent ConvertRow(const u8* __restrict indices,
                                                                       const u32* __restrict colours,
                                                                       u32* __restrict out, u32 width) {
    return ConvertRowOf(indices, colours, out, width, [](u32 colour) { return (colour & 0x00FF0000) != 0; });
}

// RGB565 texels, `key` standing for the transparent ones.
__attribute__((target_clones("avx2", "default"))) RowExtent ConvertRow16(const u8* __restrict indices,
                                                                         const u16* __restrict colours,
                                                                         u16* __restrict out, u32 width,
                                                                         u16 key) {
    return ConvertRowOf(indices, colours, out, width, [key](u16 texel) { return texel != key; });
}

#if defined(__x86_64__)

#define LM_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2,lzcnt,popcnt")))

// ConvertRow16 over every row of the image, 32 texels at a time: the 256 texel values stay in eight
// registers and each index picks its value by word permutes, its top two bits choosing among four of
// them. The visible texels of each step are a mask, counted and searched for the row's ends.
LM_AVX512 void ConvertRows16Avx512(const u8* indices, const u16* texel_of, u16* out, RowExtent* extents,
                                   u32 width, u32 rows, u16 key) {
    __m512i table[8];
    for (int i = 0; i < 8; ++i)
        table[i] = _mm512_loadu_si512(texel_of + 32 * i);
    const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
    const __m512i bit6 = _mm512_set1_epi16(0x40);
    const __m512i bit7 = _mm512_set1_epi16(0x80);
    const u32 step = width < 32 ? width : 32;
    const __mmask32 lanes = static_cast<__mmask32>(_bzhi_u32(0xFFFFFFFFu, step));
    for (u32 row = 0; row < rows; ++row, indices += width, out += width) {
        u32 visible = 0, first = width, end = 0;
        for (u32 x = 0; x < width; x += step) {
            const __m512i index =
                _mm512_maskz_cvtepu8_epi16(0xFFFFFFFFu, _mm256_maskz_loadu_epi8(lanes, indices + x));
            const __m512i low = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(index, bit6),
                                                        _mm512_permutex2var_epi16(table[0], index, table[1]),
                                                        _mm512_permutex2var_epi16(table[2], index, table[3]));
            const __m512i high = _mm512_mask_blend_epi16(
                _mm512_test_epi16_mask(index, bit6), _mm512_permutex2var_epi16(table[4], index, table[5]),
                _mm512_permutex2var_epi16(table[6], index, table[7]));
            const __m512i texels = _mm512_mask_blend_epi16(_mm512_test_epi16_mask(index, bit7), low, high);
            _mm512_mask_storeu_epi16(out + x, lanes, texels);
            const u32 shown = _mm512_mask_cmpneq_epu16_mask(lanes, texels, keys);
            if (shown != 0) {
                visible += static_cast<u32>(_mm_popcnt_u32(shown));
                if (first == width)
                    first = x + _tzcnt_u32(shown);
                end = x + 32 - _lzcnt_u32(shown);
            }
        }
        *extents++ = ExtentOf(visible, first, end);
    }
}

#undef LM_AVX512

bool HasAvx512Words() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

// Chosen once, when the program is loaded.
const bool g_avx512_words = HasAvx512Words();

#endif

// Converts every row of an image into compact texels: texel_of gives each index's texel.
void ConvertRows16(const u8* indices, const u16* texel_of, u16* out, RowExtent* extents, u32 width, u32 rows,
                   u16 key) {
#if defined(__x86_64__)
    if (g_avx512_words) {
        ConvertRows16Avx512(indices, texel_of, out, extents, width, rows, key);
        return;
    }
#endif
    for (u32 row = 0; row < rows; ++row)
        extents[row] = ConvertRow16(indices + row * width, texel_of, out + row * width, width, key);
}

// The mask of each narrow row's visible texels; `shown` tells a visible texel.
template <typename Texel, typename Shown>
void MarkShownTexels(const Texel* texels, RowExtent* extents, u32 width, u32 rows, Shown shown) {
    if (width > kNarrowRowWidth)
        return;
    for (u32 row = 0; row < rows; ++row, texels += width) {
        u32 mask = 0;
        for (u32 x = 0; x < width; ++x)
            mask |= shown(texels[x]) ? 1u << x : 0u;
        extents[row].shown = static_cast<u16>(mask);
    }
}

// Whether every visible colour is an opaque RGB565 word, so that the rows can keep the low halves.
bool OpaqueRgb565(const u32* colours, i32 count) {
    u32 other = 0;  // without branches, so that the loop is vectorised
    for (i32 i = 0; i < count; ++i)
        other |=
            static_cast<u32>((colours[i] & 0x00FF0000) != 0) & static_cast<u32>(colours[i] >> 16 != 0xFF);
    return other == 0;
}

// The smallest value that no visible colour's low half has: one of 0..count, as count colours can take
// no more than count of them.
u16 UnusedRgb565(const u32* colours, i32 count) {
    constexpr u32 kValues = ColorTable::kMaxColors + 1;
    bool taken[kValues + 1] = {};  // the last one takes the colours that take none of the values
    for (i32 i = 0; i < count; ++i) {
        const u32 low = colours[i] & 0xFFFF;
        taken[(colours[i] & 0x00FF0000) != 0 && low < kValues ? low : kValues] = true;
    }
    u16 key = 0;
    while (key < kValues - 1 && taken[key])
        ++key;
    return key;
}

// Writes table[i] into out at every texel whose index i is among `changed` (count of them, 1 or more).
template <typename Texel>
void PatchTexelsPortable(const u8* indices, u32 texels, const u8* changed, i32 count, const u32* table,
                         Texel* out) {
    bool hit[ColorTable::kMaxColors] = {};
    for (i32 k = 0; k < count; ++k)
        hit[changed[k]] = true;
    for (u32 i = 0; i < texels; ++i)
        if (hit[indices[i]])
            out[i] = static_cast<Texel>(table[indices[i]]);
}

#if defined(__x86_64__)

// The same, 32 indices compared with every changed one at a time; the few texels found are written one by
// one.
template <typename Texel>
__attribute__((target("avx2,bmi"))) void PatchTexelsAvx2(const u8* indices, u32 texels, const u8* changed,
                                                         i32 count, const u32* table, Texel* out) {
    __m256i needles[ImageRuns::kMaxPatched];
    for (i32 k = 0; k < count; ++k)
        needles[k] = _mm256_set1_epi8(static_cast<char>(changed[k]));
    u32 i = 0;
    for (; i + 32 <= texels; i += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i));
        __m256i hits = _mm256_cmpeq_epi8(block, needles[0]);
        for (i32 k = 1; k < count; ++k)
            hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(block, needles[k]));
        for (u32 mask = static_cast<u32>(_mm256_movemask_epi8(hits)); mask != 0; mask = _blsr_u32(mask)) {
            const u32 at = i + _tzcnt_u32(mask);
            out[at] = static_cast<Texel>(table[indices[at]]);
        }
    }
    if (i < texels)
        PatchTexelsPortable(indices + i, texels - i, changed, count, table, out + i);
}

const bool g_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}();

#endif

template <typename Texel>
void PatchTexels(const u8* indices, u32 texels, const u8* changed, i32 count, const u32* table, Texel* out) {
#if defined(__x86_64__)
    if (g_avx2) {
        PatchTexelsAvx2(indices, texels, changed, count, table, out);
        return;
    }
#endif
    PatchTexelsPortable(indices, texels, changed, count, table, out);
}

u64 g_builds = 0;
u64 g_patches = 0;
u32 g_copy_serial = 0;            // the serial of the last copy of an image's indices made
ImageRuns* g_all_runs = nullptr;  // the first of every ImageRuns, linked through previous_ and next_

}  // namespace

u32 ImageRuns::frame_ = 0;
ImageRuns::Entry ImageRuns::none_;

u64 ImageRuns::Builds() {
    return g_builds;
}

u64 ImageRuns::Patches() {
    return g_patches;
}

u64 ImageRuns::TotalBytes() {
    return g_total_bytes + PreparedPieces::TotalBytes();
}

u64 ImageRuns::BytesOf(const Image& image) {
    const ImageRuns* runs = image.runs;
    if (!runs)
        return 0;
    u64 bytes = sizeof(ImageRuns) + runs->copy_texels_;
    for (i32 i = 0; i < runs->count_; ++i)
        bytes += BytesOf(*runs->entries_[i]);
    return bytes;
}

u64 ImageRuns::RowBytesOf(const Image& image) {
    u64 bytes = 0;
    if (image.runs)
        for (i32 i = 0; i < image.runs->count_; ++i)
            bytes += RowBytesOf(*image.runs->entries_[i]);
    return bytes;
}

void ImageRuns::SetByteCap(u64 bytes) {
    g_byte_cap = bytes;
}

u64 ImageRuns::ByteCap() {
    return g_byte_cap;
}

void ImageRuns::NextFrame() {
    ++frame_;
    PreparedPieces::NextFrame();
}

u64 ImageRuns::RowBytesOf(const Entry& entry) {
    return entry.colors || entry.colors16 ? EntryBytes(entry.texels, entry.rows, entry.colors16 != nullptr)
                                          : 0;
}

u64 ImageRuns::BytesOf(const Entry& entry) {
    return sizeof(Entry) + RowBytesOf(entry) + (entry.texel_of ? kTexelOfBytes : 0) +
           (entry.pieces ? sizeof(PreparedPieces) + entry.pieces->Bytes() : 0);
}

void ImageRuns::FreeArrays(Entry& entry) {
    g_total_bytes -= RowBytesOf(entry);
    delete[] entry.colors;
    delete[] entry.colors16;
    delete[] entry.extents;
    entry.colors = nullptr;
    entry.colors16 = nullptr;
    entry.extents = nullptr;
    entry.texels = entry.rows = 0;
    entry.built = false;
    entry.source = 0;
    entry.given = RunRows{};
}

ImageRuns::ImageRuns(Image& image) : image_(&image), next_(g_all_runs) {
    if (next_)
        next_->previous_ = this;
    g_all_runs = this;
    g_total_bytes += sizeof(ImageRuns);
}

ImageRuns::~ImageRuns() {
    while (count_ > 0)
        GiveUp(count_ - 1);
    g_total_bytes -= sizeof(ImageRuns) + copy_texels_;
    delete[] copy_;
    if (previous_)
        previous_->next_ = next_;
    else
        g_all_runs = next_;
    if (next_)
        next_->previous_ = previous_;
}

void ImageRuns::GiveUp(i32 at) {
    Entry* entry = entries_[at];
    FreeArrays(*entry);
    if (entry->texel_of)
        g_total_bytes -= kTexelOfBytes;
    delete[] entry->texel_of;
    if (entry->pieces)
        g_total_bytes -= sizeof(PreparedPieces);
    delete entry->pieces;
    g_total_bytes -= sizeof(Entry);
    delete entry;
    --count_;
    entries_[at] = entries_[count_];
    entries_[count_] = count_ == 0 ? &none_ : nullptr;
    if (last_ == static_cast<u32>(at))
        last_ = 0;
    else if (last_ == static_cast<u32>(count_))
        last_ = static_cast<u32>(at);
}

bool ImageRuns::DropIfEmpty(ImageRuns* runs, const ImageRuns* keep) {
    if (runs->count_ != 0 || runs == keep)
        return false;
    runs->image_->runs = nullptr;
    delete runs;
    return true;
}

bool ImageRuns::Before(const Entry& a, const Entry& b) {
    return frame_ - a.frame != frame_ - b.frame ? frame_ - a.frame > frame_ - b.frame
                                                : a.last_use < b.last_use;
}

bool ImageRuns::MakeRoom(u64 bytes, const ImageRuns* keep) {
    while (TotalBytes() + bytes > g_byte_cap) {
        if (g_nothing_to_give == frame_ + 1)
            return false;
        // The least recently used entries no frame drew from since the one before the last, oldest first;
        // images left without entries give up their cache on the way.
        struct Oldest {
            ImageRuns* runs;
            Entry* entry;
        } oldest[kGiveUpAtOnce];
        i32 found = 0;
        for (ImageRuns* runs = g_all_runs; runs;) {
            ImageRuns* next = runs->next_;
            if (DropIfEmpty(runs, keep)) {
                runs = next;
                continue;
            }
            for (i32 i = 0; i < runs->count_; ++i) {
                Entry* entry = runs->entries_[i];
                if (frame_ - entry->frame < 2 ||
                    (found == kGiveUpAtOnce && !Before(*entry, *oldest[found - 1].entry)))
                    continue;
                i32 at = found < kGiveUpAtOnce ? found++ : found - 1;
                for (; at > 0 && Before(*entry, *oldest[at - 1].entry); --at)
                    oldest[at] = oldest[at - 1];
                oldest[at] = {runs, entry};
            }
            runs = next;
        }
        if (TotalBytes() + bytes <= g_byte_cap)
            return true;
        if (found == 0) {
            g_nothing_to_give = frame_ + 1;
            return false;
        }
        for (i32 k = 0; k < found && TotalBytes() + bytes > g_byte_cap; ++k) {
            ImageRuns* runs = oldest[k].runs;
            i32 at = 0;
            while (runs->entries_[at] != oldest[k].entry)
                ++at;
            runs->GiveUp(at);
            DropIfEmpty(runs, keep);
        }
    }
    return true;
}

bool ImageRuns::Current(const Entry& entry, const Image& image, const ColorTable& palette,
                        const BlitEffects& effects) {
    return static_cast<u32>(entry.key >> 32) == image.changes && entry.palette_colors == palette.colors &&
           entry.palette_count == palette.count &&
           (!effects.remap || entry.remap_serial == effects.remap->serial) &&
           (!effects.exempt ||
            (entry.exempt_serial == effects.exempt->serial && entry.exempt_count == effects.exempt->count));
}

void ImageRuns::Remember(Entry& entry, const Image& image, const ColorTable& palette,
                         const BlitEffects& effects) {
    entry.palette = &palette;
    entry.remap = effects.remap;
    entry.exempt = effects.exempt;
    entry.key = u64{image.changes} << 32 | effects.tint_key;
    entry.effects = effects.effects_key;
    entry.palette_colors = palette.colors;
    entry.palette_count = palette.count;
    entry.remap_serial = effects.remap ? effects.remap->serial : 0;
    entry.exempt_serial = effects.exempt ? effects.exempt->serial : 0;
    entry.exempt_count = effects.exempt ? effects.exempt->count : 0;
    entry.asked = false;
    entry.built = false;
    entry.colours_ready = false;
    entry.refused = 0;
    if (entry.pieces)
        entry.pieces->Clear();
}

ImageRuns::Entry* ImageRuns::Lookup(Image& image, const ColorTable& palette, const BlitEffects& effects) {
    if (!RowsLaidOut(image))
        return nullptr;
    Entry* found = nullptr;
    if (image.runs) {
        ImageRuns& cache = *image.runs;
        for (i32 i = 0; i < cache.count_; ++i) {
            Entry& entry = *cache.entries_[i];
            if (entry.palette == &palette && entry.remap == effects.remap && entry.exempt == effects.exempt &&
                static_cast<u32>(entry.key) == effects.tint_key && entry.effects == effects.effects_key) {
                found = &entry;
                break;
            }
        }
    }
    if (!found || !Current(*found, image, palette, effects)) {
        if (!palette.colors || palette.count < 0 || palette.count > palette.capacity ||
            palette.count > ColorTable::kMaxColors || !OwnPalette(image, palette))
            return nullptr;
        if (!image.runs) {
            if (!MakeRoom(sizeof(ImageRuns), nullptr))
                return nullptr;
            image.runs = new ImageRuns(image);
        }
        ImageRuns& cache = *image.runs;
        if (!found) {
            if (cache.count_ == kMaxEntries) {
                found = cache.entries_[0];
                for (i32 i = 1; i < cache.count_; ++i)
                    if (cache.entries_[i]->last_use < found->last_use)
                        found = cache.entries_[i];
            } else if (MakeRoom(sizeof(Entry), &cache)) {
                found = cache.entries_[cache.count_++] = new Entry;
                g_total_bytes += sizeof(Entry);
            } else {
                return nullptr;
            }
        }
        // Rows drawn from again after they were built, now out of date (the image, palette or remap changed
        // in place): built again at this asking, as they will most likely be drawn from again.
        const bool drawn_again = found->built && found->last_use != found->built_use;
        Remember(*found, image, palette, effects);
        found->asked = drawn_again;
    }
    image.runs->Use(*found);
    return found;
}

const RunRows* ImageRuns::FindOrBuild(Image& image, const ColorTable& palette, const BlitEffects& effects) {
    Entry* found = Lookup(image, palette, effects);
    if (!found)
        return nullptr;
    const u32 texels = static_cast<u32>(image.width) * static_cast<u32>(image.height);
    const u32 rows = static_cast<u32>(image.height);
    if (found->built && found->texels == texels && found->rows == rows)
        return &found->given;
    // Asked for the first time since the entry was made or changed: built when asked for again. Refused for
    // want of room: not tried again before the next frame.
    if (!found->asked) {
        found->asked = true;
        return nullptr;
    }
    if (found->refused == frame_ + 1 || !Build(image, palette, effects, *found)) {
        found->refused = frame_ + 1;
        return nullptr;
    }
    found->built_use = found->last_use;
    return &found->given;
}

const u32* ImageRuns::ColorsOrNull(Image& image, const ColorTable& palette, const BlitEffects& effects) {
    Entry* found = Lookup(image, palette, effects);
    if (!found)
        return nullptr;
    if (!found->colours_ready) {
        BlitPalette::ColorsOf(palette, effects, found->colours);
        found->colours_ready = true;
    }
    return found->colours;
}

PreparedPieces* ImageRuns::PiecesOf(Image& image, const ColorTable& palette, const BlitEffects& effects,
                                    const u32*& colours) {
    colours = Colors(image, palette, effects);
    if (!colours)
        return nullptr;
    // Colors left the entry it gave the colours of as the one tried first.
    Entry& entry = *image.runs->entries_[image.runs->last_];
    if (!entry.pieces) {
        if (!MakeRoom(sizeof(PreparedPieces), image.runs))
            return nullptr;
        entry.pieces = new PreparedPieces;
        g_total_bytes += sizeof(PreparedPieces);
    }
    return entry.pieces;
}

bool ImageRuns::MakePiece(PreparedPieces& pieces, PreparedPiece& piece, i32 span_count, u32 sample_count) {
    const u64 ring = PreparedPieces::TotalBytes();
    const u64 wanted = PreparedPieces::RingBytesFor(span_count, sample_count);
    if (wanted > ring && MakeRoom(wanted - ring, nullptr))
        PreparedPieces::SetRingBytes(wanted);
    return pieces.Make(piece, span_count, sample_count);
}

void ImageRuns::Use(Entry& entry) {
    entry.last_use = ++clock_;
    entry.frame = frame_;
    last_ = 0;
    while (entries_[last_] != &entry)
        ++last_;
}

u32 ImageRuns::CopyIndices(const Image& image) {
    const u32 texels = static_cast<u32>(image.width) * static_cast<u32>(image.height);
    if (copy_texels_ == texels && std::memcmp(copy_, image.indices, texels) == 0)
        return copy_serial_;
    if (copy_texels_ != texels) {
        g_total_bytes -= copy_texels_;
        delete[] copy_;
        copy_ = nullptr;
        copy_texels_ = 0;
        copy_serial_ = 0;
        if (!MakeRoom(texels, this))
            return 0;
        copy_ = new u8[texels];
        copy_texels_ = texels;
        g_total_bytes += texels;
    }
    std::memcpy(copy_, image.indices, texels);
    if (++g_copy_serial == 0)
        ++g_copy_serial;
    copy_serial_ = g_copy_serial;
    return copy_serial_;
}

bool ImageRuns::Patch(const Image& image, Entry& entry, const u32* texel_of, bool compact) const {
    const u32 texels = entry.texels;
    if (!entry.texel_of || entry.source == 0 || entry.source != copy_serial_ || copy_texels_ != texels)
        return false;
    const u32 key = entry.transparent;
    auto visible = [compact, key](u32 texel) { return compact ? texel != key : (texel & 0x00FF0000) != 0; };
    u8 changed[kMaxPatched];
    i32 count = 0;
    for (i32 i = 0; i < ColorTable::kMaxColors; ++i) {
        const u32 was = entry.texel_of[i], now = texel_of[i];
        if (was == now)
            continue;
        if (count == kMaxPatched || visible(was) != visible(now))
            return false;
        changed[count++] = static_cast<u8>(i);
    }
    // Whoever changes the indices moves the change counter.
    if (image.changes != entry.source_changes && std::memcmp(copy_, image.indices, texels) != 0)
        return false;
    if (count == 0)
        return true;
    if (compact)
        PatchTexels(image.indices, texels, changed, count, texel_of, entry.colors16);
    else
        PatchTexels(image.indices, texels, changed, count, texel_of, entry.colors);
    for (i32 k = 0; k < count; ++k)
        entry.texel_of[changed[k]] = texel_of[changed[k]];
    return true;
}

bool ImageRuns::Build(const Image& image, const ColorTable& palette, const BlitEffects& effects,
                      Entry& entry) {
    u32 colours[ColorTable::kMaxColors];
    BlitPalette::ColorsOf(palette, effects, colours);
    if (effects.tint_key != 0)
        for (u32& colour : colours)
            colour = packed::Tint(colour, effects.Tint(0), effects.Tint(1), effects.Tint(2));

    const u32 width = static_cast<u32>(image.width);
    const u32 rows = static_cast<u32>(image.height);
    const u32 texels = width * rows;
    const bool compact = OpaqueRgb565(colours, ColorTable::kMaxColors);
    // The arrays hold rows converted before (under what the entry was for then) in the same form and size.
    const bool again = entry.texels == texels && entry.rows == rows && entry.extents &&
                       (entry.colors16 != nullptr) == compact;
    if (!again) {
        FreeArrays(entry);
        const u64 bytes = EntryBytes(texels, rows, compact);
        if (!MakeRoom(bytes, image.runs))
            return false;
        if (compact)
            entry.colors16 = new u16[texels];
        else
            entry.colors = new u32[texels];
        entry.extents = new RowExtent[rows];
        entry.texels = texels;
        entry.rows = rows;
        g_total_bytes += RowBytesOf(entry);
    }
    // The texel each index converts to.
    u32 texel_of[ColorTable::kMaxColors];
    const u16 key = compact ? UnusedRgb565(colours, ColorTable::kMaxColors) : 0;
    for (i32 i = 0; i < ColorTable::kMaxColors; ++i)
        texel_of[i] = !compact ? colours[i] : ((colours[i] & 0x00FF0000) != 0 ? colours[i] & 0xFFFF : key);

    ImageRuns& runs = *image.runs;
    if (again && (!compact || entry.transparent == key) && runs.Patch(image, entry, texel_of, compact)) {
        ++g_patches;
    } else {
        if (compact) {
            u16 texel16_of[ColorTable::kMaxColors];
            for (i32 i = 0; i < ColorTable::kMaxColors; ++i)
                texel16_of[i] = static_cast<u16>(texel_of[i]);
            ConvertRows16(image.indices, texel16_of, entry.colors16, entry.extents, width, rows, key);
            MarkShownTexels(entry.colors16, entry.extents, width, rows,
                            [key](u16 texel) { return texel != key; });
            entry.transparent = key;
        } else {
            for (u32 row = 0; row < rows; ++row)
                entry.extents[row] =
                    ConvertRow(image.indices + row * width, colours, entry.colors + row * width, width);
            MarkShownTexels(entry.colors, entry.extents, width, rows,
                            [](u32 colour) { return (colour & 0x00FF0000) != 0; });
        }
        // Rows built again are likely to be built again: what they were converted from is kept, so that
        // the next time only the texels that change are written.
        if (again && !entry.texel_of && MakeRoom(kTexelOfBytes, &runs)) {
            entry.texel_of = new u32[ColorTable::kMaxColors];
            g_total_bytes += kTexelOfBytes;
        }
        if (entry.texel_of) {
            std::copy(std::begin(texel_of), std::end(texel_of), entry.texel_of);
            entry.source = runs.CopyIndices(image);
        }
    }
    entry.source_changes = image.changes;
    Remember(entry, image, palette, effects);
    entry.built = true;
    ++g_builds;
    entry.given = RunRows{.colors = entry.colors,
                          .colors16 = entry.colors16,
                          .key = entry.transparent,
                          .rows = entry.extents,
                          .width = static_cast<i32>(width),
                          .row_shift = image.row_shift,
                          .v_mask = ((rows - 1) * width) << 16};
    return true;
}

}  // namespace lumora
