// PreparedPieces: pieces an image draws filtered (at another size than their frame's, or freely turned)
// kept as the samples their pixels mix in, so that drawing one again anywhere only mixes the samples in.
#pragma once

#include "engine/core/types.h"

namespace lumora {

// One span of a prepared piece: its row and first pixel relative to the piece's anchor, its length, and the
// index of its first sample.
struct PreparedSpan {
    i32 dy, dx, count;
    u32 first;
};

// What a prepared piece is made from besides its image's palette and effects: how it walks the texture (a
// piece at another size: the walk's ends, its size and direction; a freely turned piece: its texture
// corners and its screen corners relative to its first one). Unused words are 0.
struct PreparedKey {
    static constexpr i32 kWords = 12;
    i32 words[kWords] = {};

    bool operator==(const PreparedKey& other) const {
        for (i32 i = 0; i < kWords; ++i)
            if (words[i] != other.words[i])
                return false;
        return true;
    }
};

struct PieceRecord;

// The spans of the piece in drawing order and their samples (FilterSamples words), one after the other in
// the ring of all prepared pieces.
struct PreparedPiece {
    PreparedKey key;
    u32 last_use = 0;
    bool asked = false;  // asked for once: made when asked for again
    bool made = false;   // spans and samples hold the piece
    PreparedSpan* spans = nullptr;
    i32 span_count = 0;
    u32* samples = nullptr;
    u32 sample_count = 0;
    PieceRecord* record = nullptr;  // its place in the ring while made
};

// The prepared pieces of one image under one palette and set of effects (kept by its ImageRuns entry): up
// to kMaxPieces, the least recently used one given up for a new one. A piece is made the second time it is
// asked for, so that a piece drawn once (turning at every frame) costs no preparing.
// The pieces of all sets lie in one ring, made one after the other, a new one taking the place of the
// oldest ones (which are then made again when asked for again); pieces given up and made as a scene goes on
// therefore allocate nothing. The ring starts at kMinRing bytes and doubles, up to kByteCap, when it would
// take the place of pieces made in the frame before; its bytes are counted.
class PreparedPieces {
public:
    static constexpr i32 kMaxPieces = 64;
    // Pieces of more samples are not prepared.
    static constexpr u32 kMaxSamples = 64 * 64;
    static constexpr u64 kByteCap = 1u << 20;
    static constexpr u64 kMinRing = 64u << 10;

    // Bytes the ring holds.
    static u64 TotalBytes();
    // The size the ring should have to make a piece of that many spans and samples now: its size when it
    // need not grow.
    static u64 RingBytesFor(i32 span_count, u32 sample_count);
    // Makes the ring that size; every piece is given up.
    static void SetRingBytes(u64 bytes);
    // A frame was presented.
    static void NextFrame();

    PreparedPieces() = default;
    ~PreparedPieces();
    PreparedPieces(const PreparedPieces&) = delete;
    PreparedPieces& operator=(const PreparedPieces&) = delete;

    // The piece for the key, or a new one for it (asked, not made). `make` is set when the piece was asked
    // for before and is not made: the caller then calls Make and fills it.
    PreparedPiece& Find(const PreparedKey& key, bool& make);
    // Room in the ring for the piece's spans and samples; false (the piece left unmade) when they do not fit
    // in the ring or pass kMaxSamples. The piece is made once the caller has filled them.
    bool Make(PreparedPiece& piece, i32 span_count, u32 sample_count);
    // Gives up every piece (the palette or the effects changed).
    void Clear();
    // Bytes this set's pieces take in the ring.
    u64 Bytes() const;

private:
    static void Free(PreparedPiece& piece);

    PreparedPiece pieces_[kMaxPieces];
    i32 count_ = 0;
    i32 last_ = 0;  // the piece the last Find returned
    u32 clock_ = 0;
};

}  // namespace lumora
