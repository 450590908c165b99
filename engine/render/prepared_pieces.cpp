// PreparedPieces: the kept samples of filtered pieces of one image, palette and set of effects, in one ring
// for all of them.
#include "engine/render/prepared_pieces.h"

namespace lumora {

// A piece's place in the ring: what follows it is the piece's spans and samples, bytes - sizeof(PieceRecord)
// of them.
struct PieceRecord {
    PreparedPiece* owner;  // null once the piece was given up
    u32 bytes;             // the record with what follows, a multiple of its own size
    u32 unused;
};

namespace {

static_assert(sizeof(PieceRecord) == 16 && sizeof(PreparedSpan) == 16, "records keep spans aligned");

// The ring: this lap's records lie one after the other in [0, head), the previous lap's not yet overwritten
// in [old, old_end), old >= head.
u64* g_ring = nullptr;
u64 g_ring_bytes = 0;
u64 g_head = 0;
u64 g_old = 0;
u64 g_old_end = 0;
u32 g_frame = 0;
u32 g_lap_frame = 0;  // the frame in which the ring last came round to its start

u64 RecordBytes(i32 span_count, u32 sample_count) {
    const u64 bytes = sizeof(PieceRecord) + u64{static_cast<u32>(span_count)} * sizeof(PreparedSpan) +
                      u64{sample_count} * sizeof(u32);
    return (bytes + sizeof(PieceRecord) - 1) / sizeof(PieceRecord) * sizeof(PieceRecord);
}

PieceRecord* RecordAt(u64 offset) {
    return reinterpret_cast<PieceRecord*>(reinterpret_cast<unsigned char*>(g_ring) + offset);
}

// The piece holds nothing in the ring.
void Unmake(PreparedPiece& piece) {
    piece.made = false;
    piece.record = nullptr;
    piece.spans = nullptr;
    piece.samples = nullptr;
    piece.span_count = 0;
    piece.sample_count = 0;
}

// Gives up the pieces of the records in [from, to) (whole records from `from` on); returns where the
// last one ends.
u64 DropRecords(u64 from, u64 to) {
    while (from < to) {
        PieceRecord* record = RecordAt(from);
        if (record->owner)
            Unmake(*record->owner);
        from += record->bytes;
    }
    return from;
}

// A record of `bytes` at the head, for the owner; the oldest records give way. Null when it does not fit.
PieceRecord* Take(u64 bytes, PreparedPiece& owner) {
    if (bytes > g_ring_bytes)
        return nullptr;
    if (g_head + bytes > g_ring_bytes) {
        DropRecords(g_old, g_old_end);
        g_old = 0;
        g_old_end = g_head;
        g_head = 0;
        g_lap_frame = g_frame;
    }
    g_old = DropRecords(g_old, g_head + bytes < g_old_end ? g_head + bytes : g_old_end);
    PieceRecord* record = RecordAt(g_head);
    *record = PieceRecord{&owner, static_cast<u32>(bytes), 0};
    g_head += bytes;
    return record;
}

}  // namespace

u64 PreparedPieces::TotalBytes() {
    return g_ring_bytes;
}

u64 PreparedPieces::RingBytesFor(i32 span_count, u32 sample_count) {
    const u64 bytes = RecordBytes(span_count, sample_count);
    const bool laps_too_soon = g_head + bytes > g_ring_bytes && g_frame - g_lap_frame < 2;
    if (g_ring_bytes >= bytes && (!laps_too_soon || g_ring_bytes * 2 > kByteCap))
        return g_ring_bytes;
    u64 want = g_ring_bytes ? g_ring_bytes * 2 : kMinRing;
    while (want < bytes)
        want *= 2;
    return want > kByteCap ? g_ring_bytes : want;
}

void PreparedPieces::SetRingBytes(u64 bytes) {
    DropRecords(0, g_head);
    DropRecords(g_old, g_old_end);
    delete[] g_ring;
    g_ring = bytes ? new u64[bytes / sizeof(u64)] : nullptr;
    g_ring_bytes = bytes;
    g_head = g_old = g_old_end = 0;
    g_lap_frame = g_frame;
}

void PreparedPieces::NextFrame() {
    ++g_frame;
}

PreparedPieces::~PreparedPieces() {
    Clear();
}

void PreparedPieces::Free(PreparedPiece& piece) {
    if (piece.record)
        piece.record->owner = nullptr;
    Unmake(piece);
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
        if (pieces_[i].record)
            bytes += pieces_[i].record->bytes;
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
    if (span_count <= 0 || sample_count > kMaxSamples)
        return false;
    PieceRecord* record = Take(RecordBytes(span_count, sample_count), piece);
    if (!record)
        return false;
    piece.record = record;
    piece.spans = reinterpret_cast<PreparedSpan*>(record + 1);
    piece.samples = reinterpret_cast<u32*>(piece.spans + span_count);
    piece.span_count = span_count;
    piece.sample_count = sample_count;
    piece.made = true;
    return true;
}

}  // namespace lumora
