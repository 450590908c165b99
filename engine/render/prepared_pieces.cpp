// PreparedPieces: the kept samples of filtered pieces of one image, palette and set of effects.
#include "engine/render/prepared_pieces.h"

namespace lumora {
namespace {

u64 g_total_bytes = 0;

u64 PieceBytes(i32 span_count, u32 sample_count) {
    return u64{static_cast<u32>(span_count)} * sizeof(PreparedSpan) + u64{sample_count} * sizeof(u32);
}

}  // namespace

u64 PreparedPieces::TotalBytes() {
    return g_total_bytes;
}

PreparedPieces::~PreparedPieces() {
    Clear();
}

void PreparedPieces::Free(PreparedPiece& piece) {
    g_total_bytes -= PieceBytes(piece.span_count, piece.sample_count);
    delete[] piece.spans;
    delete[] piece.samples;
    piece.spans = nullptr;
    piece.samples = nullptr;
    piece.span_count = 0;
    piece.sample_count = 0;
    piece.made = false;
}

void PreparedPieces::Clear() {
    for (i32 i = 0; i < count_; ++i)
        Free(pieces_[i]);
    count_ = 0;
    last_ = 0;
}

u64 PreparedPieces::Bytes() const {
    u64 bytes = 0;
    for (i32 i = 0; i < count_; ++i)
        bytes += PieceBytes(pieces_[i].span_count, pieces_[i].sample_count);
    return bytes;
}

PreparedPiece& PreparedPieces::Find(const PreparedKey& key, bool& make) {
    i32 at = -1;
    if (count_ > 0 && pieces_[last_].key == key) {
        at = last_;
    } else {
        for (i32 i = 0; i < count_; ++i)
            if (pieces_[i].key == key) {
                at = i;
                break;
            }
    }
    if (at < 0) {
        if (count_ < kMaxPieces) {
            at = count_++;
        } else {
            at = 0;
            for (i32 i = 1; i < count_; ++i)
                if (pieces_[i].last_use < pieces_[at].last_use)
                    at = i;
            Free(pieces_[at]);
        }
        pieces_[at].key = key;
        pieces_[at].asked = false;
    }
    PreparedPiece& piece = pieces_[at];
    make = !piece.made && piece.asked;
    piece.asked = true;
    piece.last_use = ++clock_;
    last_ = at;
    return piece;
}

bool PreparedPieces::Make(PreparedPiece& piece, i32 span_count, u32 sample_count) {
    Free(piece);
    const u64 bytes = PieceBytes(span_count, sample_count);
    if (span_count <= 0 || sample_count > kMaxSamples || g_total_bytes + bytes > kByteCap)
        return false;
    piece.spans = new PreparedSpan[static_cast<u32>(span_count)];
    piece.samples = new u32[sample_count];
    piece.span_count = span_count;
    piece.sample_count = sample_count;
    g_total_bytes += bytes;
    piece.made = true;
    return true;
}

}  // namespace lumora
