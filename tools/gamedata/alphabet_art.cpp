// Drawings of the built-in alphabet.
#include "tools/gamedata/alphabet_art.h"

#include <stdexcept>
#include <string>

namespace gamedata {

namespace {

// clang-format off
const GlyphArt kDrawn[] = {
    // ASCII
    {u'!', 0, "#|#|#|#|#|.|#"},
    {u'"', 0, "#.#|#.#"},
    {u'#', 1, ".#.#.|#####|.#.#.|#####|.#.#."},
    {u'$', 0, "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {u'%', 0, "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {u'&', 0, ".#...|#.#..|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {u'\'', 0, "#|#"},
    {u'(', 0, ".#|#.|#.|#.|#.|#.|.#"},
    {u')', 0, "#.|.#|.#|.#|.#|.#|#."},
    {u'*', 1, "..#..|#.#.#|.###.|#.#.#|..#.."},
    {u'+', 2, ".#.|###|.#."},
    {u',', 5, ".#|.#|#."},
    {u'-', 3, "###"},
    {u'.', 6, "#"},
    {u'/', 0, "...#|..#.|..#.|.#..|.#..|#...|#..."},
    {u'0', 0, ".##.|#..#|#..#|#..#|#..#|#..#|.##."},
    {u'1', 0, ".#.|##.|.#.|.#.|.#.|.#.|###"},
    {u'2', 0, ".##.|#..#|...#|..#.|.#..|#...|####"},
    {u'3', 0, "###.|...#|...#|.##.|...#|...#|###."},
    {u'4', 0, "..#.|.##.|#.#.|#.#.|####|..#.|..#."},
    {u'5', 0, "####|#...|###.|...#|...#|#..#|.##."},
    {u'6', 0, ".##.|#...|#...|###.|#..#|#..#|.##."},
    {u'7', 0, "####|...#|..#.|..#.|.#..|.#..|.#.."},
    {u'8', 0, ".##.|#..#|#..#|.##.|#..#|#..#|.##."},
    {u'9', 0, ".##.|#..#|#..#|.###|...#|...#|.##."},
    {u':', 2, "#|.|.|.|#"},
    {u';', 2, ".#|..|..|..|.#|#."},
    {u'<', 1, "..#|.#.|#..|.#.|..#"},
    {u'=', 3, "###|...|###"},
    {u'>', 1, "#..|.#.|..#|.#.|#.."},
    {u'?', 0, ".##.|#..#|...#|..#.|.#..|....|.#.."},
    {u'@', 0, ".###.|#...#|#.###|#.#.#|#.##.|#....|.###."},
    {u'A', 0, ".##.|#..#|#..#|####|#..#|#..#|#..#"},
    {u'B', 0, "###.|#..#|#..#|###.|#..#|#..#|###."},
    {u'C', 0, ".##.|#..#|#...|#...|#...|#..#|.##."},
    {u'D', 0, "###.|#..#|#..#|#..#|#..#|#..#|###."},
    {u'E', 0, "####|#...|#...|###.|#...|#...|####"},
    {u'F', 0, "####|#...|#...|###.|#...|#...|#..."},
    {u'G', 0, ".##.|#..#|#...|#.##|#..#|#..#|.###"},
    {u'H', 0, "#..#|#..#|#..#|####|#..#|#..#|#..#"},
    {u'I', 0, "###|.#.|.#.|.#.|.#.|.#.|###"},
    {u'J', 0, "..##|...#|...#|...#|...#|#..#|.##."},
    {u'K', 0, "#..#|#..#|#.#.|##..|#.#.|#..#|#..#"},
    {u'L', 0, "#...|#...|#...|#...|#...|#...|####"},
    {u'M', 0, "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {u'N', 0, "#..#|##.#|##.#|#.##|#.##|#..#|#..#"},
    {u'O', 0, ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {u'P', 0, "###.|#..#|#..#|###.|#...|#...|#..."},
    {u'Q', 0, ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {u'R', 0, "###.|#..#|#..#|###.|#.#.|#..#|#..#"},
    {u'S', 0, ".###|#...|#...|.##.|...#|...#|###."},
    {u'T', 0, "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {u'U', 0, "#..#|#..#|#..#|#..#|#..#|#..#|.##."},
    {u'V', 0, "#...#|#...#|#...#|.#.#.|.#.#.|.#.#.|..#.."},
    {u'W', 0, "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {u'X', 0, "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {u'Y', 0, "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {u'Z', 0, "####|...#|..#.|..#.|.#..|#...|####"},
    {u'[', 0, "##|#.|#.|#.|#.|#.|##"},
    {u'\\', 0, "#...|#...|.#..|.#..|..#.|..#.|...#"},
    {u']', 0, "##|.#|.#|.#|.#|.#|##"},
    {u'^', 0, ".#.|#.#"},
    {u'_', 7, "####"},
    {u'`', 0, "#.|.#"},
    {u'a', 2, ".##.|...#|.###|#..#|.###"},
    {u'b', 0, "#...|#...|###.|#..#|#..#|#..#|###."},
    {u'c', 2, ".###|#...|#...|#...|.###"},
    {u'd', 0, "...#|...#|.###|#..#|#..#|#..#|.###"},
    {u'e', 2, ".##.|#..#|####|#...|.###"},
    {u'f', 0, "..#|.#.|###|.#.|.#.|.#.|.#."},
    {u'g', 2, ".###|#..#|#..#|#..#|.###|...#|.##."},
    {u'h', 0, "#...|#...|###.|#..#|#..#|#..#|#..#"},
    {u'i', 0, "#|.|#|#|#|#|#"},
    {u'j', 0, "..#|...|..#|..#|..#|..#|..#|#.#|.#."},
    {u'k', 0, "#...|#...|#..#|#.#.|##..|#.#.|#..#"},
    {u'l', 0, "#.|#.|#.|#.|#.|#.|.#"},
    {u'm', 2, "##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {u'n', 2, "###.|#..#|#..#|#..#|#..#"},
    {u'o', 2, ".##.|#..#|#..#|#..#|.##."},
    {u'p', 2, "###.|#..#|#..#|#..#|###.|#...|#..."},
    {u'q', 2, ".###|#..#|#..#|#..#|.###|...#|...#"},
    {u'r', 2, "#.##|##..|#...|#...|#..."},
    {u's', 2, ".###|#...|.##.|...#|###."},
    {u't', 0, ".#.|.#.|###|.#.|.#.|.#.|..#"},
    {u'u', 2, "#..#|#..#|#..#|#..#|.###"},
    {u'v', 2, "#...#|#...#|.#.#.|.#.#.|..#.."},
    {u'w', 2, "#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {u'x', 2, "#..#|#..#|.##.|#..#|#..#"},
    {u'y', 2, "#..#|#..#|#..#|#..#|.###|...#|.##."},
    {u'z', 2, "####|..#.|.#..|#...|####"},
    {u'{', 0, "..#|.#.|.#.|#..|.#.|.#.|..#"},
    {u'|', 0, "#|#|#|#|#|#|#|#"},
    {u'}', 0, "#..|.#.|.#.|..#|.#.|.#.|#.."},
    {u'~', 2, ".#.#|#.#."},
    // Latin-1 letters without a base letter
    {u'\u00C6', 0, ".####|#.#..|#.#..|#####|#.#..|#.#..|#.###"},
    {u'\u00D0', 0, ".###.|.#..#|.#..#|###.#|.#..#|.#..#|.###."},
    {u'\u00D8', 0, ".###.|#..##|#.#.#|#.#.#|#.#.#|##..#|.###."},
    {u'\u00DE', 0, "#...|###.|#..#|#..#|###.|#...|#..."},
    {u'\u00DF', 0, ".##.|#..#|#..#|#.#.|#..#|#..#|#.#."},
    {u'\u00E6', 2, "##.#.|..#.#|.####|#.#..|.#.##"},
    {u'\u00F0', 0, ".#.#|..#.|.#.#|.###|#..#|#..#|.##."},
    {u'\u00F8', 1, "....#|.###.|#..##|#.#.#|##..#|.###.|#...."},
    {u'\u00FE', 0, "#...|#...|###.|#..#|#..#|#..#|###.|#...|#..."},
    // Cyrillic letters without a Latin twin
    {u'\u0402', 0, "####.|.#...|.###.|.#..#|.#..#|.#..#|.#..#|...#."},
    {u'\u0404', 0, ".##.|#..#|#...|###.|#...|#..#|.##."},
    {u'\u0409', 0, ".###..|.#.#..|.#.#..|.#.###|.#.#.#|.#.#.#|#..###"},
    {u'\u040A', 0, "#.#...|#.#...|#.#...|#####.|#.#..#|#.#..#|#.###."},
    {u'\u040B', 0, "####.|.#...|.###.|.#..#|.#..#|.#..#|.#..#"},
    {u'\u040F', 0, "#...#|#...#|#...#|#...#|#...#|#...#|#####|..#.."},
    {u'\u0411', 0, "####|#...|#...|###.|#..#|#..#|###."},
    {u'\u0413', 0, "####|#...|#...|#...|#...|#...|#..."},
    {u'\u0414', 0, ".###.|.#.#.|.#.#.|.#.#.|.#.#.|.#.#.|#####|#...#"},
    {u'\u0416', 0, "#.#.#|#.#.#|.###.|..#..|.###.|#.#.#|#.#.#"},
    {u'\u0417', 0, ".##.|#..#|...#|.##.|...#|#..#|.##."},
    {u'\u0418', 0, "#..#|#..#|#..#|#.##|##.#|#..#|#..#"},
    {u'\u041B', 0, ".###|.#.#|.#.#|.#.#|.#.#|.#.#|#..#"},
    {u'\u041F', 0, "####|#..#|#..#|#..#|#..#|#..#|#..#"},
    {u'\u0423', 0, "#..#|#..#|#..#|.###|...#|#..#|.##."},
    {u'\u0424', 0, ".###.|#.#.#|#.#.#|#.#.#|.###.|..#..|..#.."},
    {u'\u0426', 0, "#..#.|#..#.|#..#.|#..#.|#..#.|#..#.|#####|....#"},
    {u'\u0427', 0, "#..#|#..#|#..#|.###|...#|...#|...#"},
    {u'\u0428', 0, "#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#####"},
    {u'\u0429', 0, "#.#.#.|#.#.#.|#.#.#.|#.#.#.|#.#.#.|#.#.#.|######|.....#"},
    {u'\u042A', 0, "##...|.#...|.#...|.###.|.#..#|.#..#|.###."},
    {u'\u042B', 0, "#...#|#...#|#...#|###.#|#.#.#|#.#.#|###.#"},
    {u'\u042C', 0, "#...|#...|#...|###.|#..#|#..#|###."},
    {u'\u042D', 0, ".##.|#..#|...#|.###|...#|#..#|.##."},
    {u'\u042E', 0, "#..#.|#.#.#|#.#.#|###.#|#.#.#|#.#.#|#..#."},
    {u'\u042F', 0, ".###|#..#|#..#|.###|.#.#|#..#|#..#"},
    {u'\u0431', 0, ".###|#...|###.|#..#|#..#|#..#|.##."},
    {u'\u0432', 2, "###.|#..#|###.|#..#|###."},
    {u'\u0433', 2, "####|#...|#...|#...|#..."},
    {u'\u0434', 2, ".###.|.#.#.|.#.#.|.#.#.|#####|#...#"},
    {u'\u0436', 2, "#.#.#|#.#.#|.###.|#.#.#|#.#.#"},
    {u'\u0437', 2, "###.|...#|.##.|...#|###."},
    {u'\u0438', 2, "#..#|#..#|#.##|##.#|#..#"},
    {u'\u043A', 2, "#..#|#.#.|##..|#.#.|#..#"},
    {u'\u043B', 2, ".###|.#.#|.#.#|.#.#|#..#"},
    {u'\u043C', 2, "#...#|##.##|#.#.#|#...#|#...#"},
    {u'\u043D', 2, "#..#|#..#|####|#..#|#..#"},
    {u'\u043F', 2, "####|#..#|#..#|#..#|#..#"},
    {u'\u0442', 2, "###|.#.|.#.|.#.|.#."},
    {u'\u0444', 0, "..#..|..#..|.###.|#.#.#|#.#.#|#.#.#|.###.|..#..|..#.."},
    {u'\u0446', 2, "#..#.|#..#.|#..#.|#..#.|#####|....#"},
    {u'\u0447', 2, "#..#|#..#|.###|...#|...#"},
    {u'\u0448', 2, "#.#.#|#.#.#|#.#.#|#.#.#|#####"},
    {u'\u0449', 2, "#.#.#.|#.#.#.|#.#.#.|#.#.#.|######|.....#"},
    {u'\u044A', 2, "##...|.#...|.###.|.#..#|.###."},
    {u'\u044B', 2, "#...#|#...#|###.#|#.#.#|###.#"},
    {u'\u044C', 2, "#...|#...|###.|#..#|###."},
    {u'\u044D', 2, "###.|...#|.###|...#|###."},
    {u'\u044E', 2, "#..#.|#.#.#|###.#|#.#.#|#..#."},
    {u'\u044F', 2, ".###|#..#|.###|.#.#|#..#"},
};

const AccentedArt kAccented[] = {
    {u'\u00C0', u'A', Accent::kGrave},      {u'\u00C1', u'A', Accent::kAcute},
    {u'\u00C2', u'A', Accent::kCircumflex}, {u'\u00C3', u'A', Accent::kTilde},
    {u'\u00C4', u'A', Accent::kDiaeresis},  {u'\u00C5', u'A', Accent::kRing},
    {u'\u00C7', u'C', Accent::kCedilla},    {u'\u00C8', u'E', Accent::kGrave},
    {u'\u00C9', u'E', Accent::kAcute},      {u'\u00CA', u'E', Accent::kCircumflex},
    {u'\u00CB', u'E', Accent::kDiaeresis},  {u'\u00CC', u'I', Accent::kGrave},
    {u'\u00CD', u'I', Accent::kAcute},      {u'\u00CE', u'I', Accent::kCircumflex},
    {u'\u00CF', u'I', Accent::kDiaeresis},  {u'\u00D1', u'N', Accent::kTilde},
    {u'\u00D2', u'O', Accent::kGrave},      {u'\u00D3', u'O', Accent::kAcute},
    {u'\u00D4', u'O', Accent::kCircumflex}, {u'\u00D5', u'O', Accent::kTilde},
    {u'\u00D6', u'O', Accent::kDiaeresis},  {u'\u00D9', u'U', Accent::kGrave},
    {u'\u00DA', u'U', Accent::kAcute},      {u'\u00DB', u'U', Accent::kCircumflex},
    {u'\u00DC', u'U', Accent::kDiaeresis},  {u'\u00DD', u'Y', Accent::kAcute},
    {u'\u00E0', u'a', Accent::kGrave},      {u'\u00E1', u'a', Accent::kAcute},
    {u'\u00E2', u'a', Accent::kCircumflex}, {u'\u00E3', u'a', Accent::kTilde},
    {u'\u00E4', u'a', Accent::kDiaeresis},  {u'\u00E5', u'a', Accent::kRing},
    {u'\u00E7', u'c', Accent::kCedilla},    {u'\u00E8', u'e', Accent::kGrave},
    {u'\u00E9', u'e', Accent::kAcute},      {u'\u00EA', u'e', Accent::kCircumflex},
    {u'\u00EB', u'e', Accent::kDiaeresis},  {u'\u00EC', u'\u0131', Accent::kGrave},
    {u'\u00ED', u'\u0131', Accent::kAcute}, {u'\u00EE', u'\u0131', Accent::kCircumflex},
    {u'\u00EF', u'\u0131', Accent::kDiaeresis}, {u'\u00F1', u'n', Accent::kTilde},
    {u'\u00F2', u'o', Accent::kGrave},      {u'\u00F3', u'o', Accent::kAcute},
    {u'\u00F4', u'o', Accent::kCircumflex}, {u'\u00F5', u'o', Accent::kTilde},
    {u'\u00F6', u'o', Accent::kDiaeresis},  {u'\u00F9', u'u', Accent::kGrave},
    {u'\u00FA', u'u', Accent::kAcute},      {u'\u00FB', u'u', Accent::kCircumflex},
    {u'\u00FC', u'u', Accent::kDiaeresis},  {u'\u00FD', u'y', Accent::kAcute},
    {u'\u00FF', u'y', Accent::kDiaeresis},
    {u'\u0401', u'E', Accent::kDiaeresis},  {u'\u0403', u'\u0413', Accent::kAcute},
    {u'\u0407', u'I', Accent::kDiaeresis},  {u'\u040C', u'K', Accent::kAcute},
    {u'\u040D', u'\u0418', Accent::kGrave}, {u'\u040E', u'\u0423', Accent::kBreve},
    {u'\u0419', u'\u0418', Accent::kBreve}, {u'\u0439', u'\u0438', Accent::kBreve},
    {u'\u0450', u'e', Accent::kGrave},      {u'\u0451', u'e', Accent::kDiaeresis},
};

const SameArt kSame[] = {
    {u'\u0405', u'S'}, {u'\u0406', u'I'}, {u'\u0408', u'J'}, {u'\u0410', u'A'}, {u'\u0412', u'B'},
    {u'\u0415', u'E'}, {u'\u041A', u'K'}, {u'\u041C', u'M'}, {u'\u041D', u'H'}, {u'\u041E', u'O'},
    {u'\u0420', u'P'}, {u'\u0421', u'C'}, {u'\u0422', u'T'}, {u'\u0425', u'X'}, {u'\u0430', u'a'},
    {u'\u0435', u'e'}, {u'\u043E', u'o'}, {u'\u0440', u'p'}, {u'\u0441', u'c'}, {u'\u0443', u'y'},
    {u'\u0445', u'x'},
};

// K outline, Y face, W white, R red, G green, B blue, D black, P pink.
const SmileyArt kSmileys[] = {
    {u'\uE000', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYKYYYKYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE001', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYYKKKYYK|KYKYYYKYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE002', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKKYK|KYYYYYYYK|KYKYYYKYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE003', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYKWWWKYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE004', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KDDDKDDDK|KYDYYYDYK|KYKYYYKYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE005', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYYYKYYYK|KYYKYKYYK|.KYYKYYK.|..KKKKK.."},
    {u'\uE006', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYYYYYYYK|KYKKKKKYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE007', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYYRYRYYK|KYYYRYYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE008', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYKKKKKYK|KYYYRRYYK|.KYYRRYK.|..KKKKK.."},
    {u'\uE009', "...RRR...|..RRRRR..|..RRRRR..|...RRR...|....G....|...GG....|....G.GG.|....GG...|....G...."},
    {u'\uE00A', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYKKYKKYK|KYYYYYYYK|KYYYYYYYK|KYYYKYYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE00B', "R.KKKKK.R|RKRRRRRKR|KRRRRRRRK|KRRKRKRRK|KRRRRRRRK|KRKRRRKRK|KRRKKKRRK|.KRRRRRK.|..KKKKK.."},
    {u'\uE00C', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KYYKYKYYK|KYYBYYYYK|KYBKKKYYK|KYKYYYKYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE00D', "..KKKKK..|.KYYYYYK.|KYKYYYKYK|KYYKYKYYK|KPYYYYYPK|KYYYYYYYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE00E', "..KKKKK..|.KYYYYYK.|KYYKYYYYK|KYYYYKYYK|KYYYYYYYK|KYYYYYYYK|KYKYKYKYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE00F', "..KKKK.YY|.KYYYYKYY|KYYYYYYKY|KYYKYKYYK|KYYYYYYYK|KYKYYYKYK|KYYKKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE010', "..KKKKK..|.KYYYYYK.|KYKYYYKYK|KYYYYYYYK|KYYKYKYYK|KYYYYYYYK|KYYYKYYYK|.KYKYKYK.|..KKKKK.."},
    {u'\uE011', "..KKKKK.B|.KYYYYYK.|KYYYYYYBK|KYKKYKKYK|KYYYYYYYK|KYYYYYYYK|KYYYKKYYK|.KYYYYYK.|..KKKKK.."},
    {u'\uE012', ".........|.RR...RR.|RRRR.RRRR|RRRRRRRRR|RRRRRRRRR|.RRRRRRR.|..RRRRR..|...RRR...|....R...."},
    {u'\uE013', "..KKKKK..|.KYYYYYK.|KYYYYYYYK|KDDDDDDDK|KYDDYDDYK|KYYYYYYYK|KYKYYYKYK|.KYKKKYK.|..KKKKK.."},
};
// clang-format on

}  // namespace

const GlyphArt kDotlessIArt = {u'\u0131', 2, "#|#|#|#|#"};

std::span<const GlyphArt> DrawnGlyphArt() {
    return kDrawn;
}
std::span<const AccentedArt> AccentedGlyphArt() {
    return kAccented;
}
std::span<const SameArt> SameGlyphArt() {
    return kSame;
}
std::span<const SmileyArt> SmileyGlyphArt() {
    return kSmileys;
}

uint32_t SmileyColor(char letter) {
    switch (letter) {
        case 'K':
            return 0xFF302010;
        case 'Y':
            return 0xFFF8D020;
        case 'W':
            return 0xFFFFFFFF;
        case 'R':
            return 0xFFD02020;
        case 'G':
            return 0xFF209020;
        case 'B':
            return 0xFF4090F0;
        case 'D':
            return 0xFF000000;
        case 'P':
            return 0xFFF08080;
        case '.':
            return 0;
    }
    throw std::invalid_argument(std::string("unknown smiley colour letter ") + letter);
}

}  // namespace gamedata
