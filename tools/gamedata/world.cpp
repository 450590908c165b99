// The demo world: five locations, four on layer 0 (one of them a maze with a walled-off pocket) and one
// above the first, with the tile set of their pictures.
#include "tools/gamedata/world.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tools/gamedata/canvas.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/tile_set_builder.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

namespace {

// Draws the demo tiles, holds the text maps of the demo world and turns a list of locations into
// game files. A map symbol is looked up in WorldLegend, which gives both the cell byte for the
// location file and the names of up to three tile pictures. WorldFiles walks the locations once,
// writing location files directly while it gathers layer bits and tile builders, and writes those
// two after the walk, when they are complete. A new symbol therefore needs a legend entry, and its
// pictures need tiles in DemoTiles.
constexpr int kSide = kLocationCells;
// Width and height of a tile in pixels, so drawing coordinates within a tile run from 0 to 23.
constexpr int kTile = 24;

// A flat tile with a few detail pixels at fixed places.
Canvas FlatTile(uint32_t base, uint32_t detail, std::initializer_list<std::pair<int, int>> dots) {
    Canvas tile(kTile, kTile, base);
    for (auto [x, y] : dots)
        tile.Set(x, y, detail);
    return tile;
}

Canvas Grass() {
    return FlatTile(Rgb(64, 140, 56), Rgb(40, 100, 36),
                    {{3, 4}, {11, 2}, {19, 9}, {6, 15}, {15, 20}, {21, 17}});
}

Canvas Path() {
    return FlatTile(Rgb(176, 144, 96), Rgb(128, 104, 72), {{5, 5}, {17, 3}, {9, 13}, {20, 18}, {3, 21}});
}

Canvas Water(int phase) {
    Canvas tile(kTile, kTile, Rgb(40, 88, 184));
    // Three short waves, each 7 pixels right of and 6 below the one before. Phase 1 moves them 3
    // pixels right, and the last one then runs from x = 19 to 23, ending exactly at the tile's
    // edge.
    for (int i = 0; i < 3; ++i)
        tile.DrawLine(2 + 7 * i + phase * 3, 6 + 6 * i, 6 + 7 * i + phase * 3, 6 + 6 * i, Rgb(120, 168, 232));
    return tile;
}

Canvas Stone() {
    Canvas tile(kTile, kTile, Rgb(128, 128, 136));
    tile.DrawLine(0, 11, 23, 11, Rgb(88, 88, 96));
    tile.DrawLine(0, 23, 23, 23, Rgb(88, 88, 96));
    // The upright joints sit at x = 11 in the upper course and x = 5 in the lower one, so that the
    // stones look staggered.
    tile.DrawLine(11, 0, 11, 11, Rgb(88, 88, 96));
    tile.DrawLine(5, 12, 5, 23, Rgb(88, 88, 96));
    return tile;
}

Canvas Planks() {
    Canvas tile(kTile, kTile, Rgb(152, 104, 56));
    // Seams at rows 5, 11, 17 and 23 make four boards of equal height. The last seam lies on the
    // bottom row, so the spacing carries on into a plank tile below.
    for (int y = 5; y < kTile; y += 6)
        tile.DrawLine(0, y, 23, y, Rgb(112, 72, 40));
    return tile;
}

Canvas Flower() {
    // No base colour is given, unlike for the ground tiles: the flower lies on the misc layer and
    // the grass of the floor layer has to show around it.
    Canvas tile(kTile, kTile);
    tile.FillCircle(12, 12, 2, Rgb(232, 200, 40));
    tile.Set(12, 9, Rgb(216, 64, 96));
    tile.Set(12, 15, Rgb(216, 64, 96));
    tile.Set(9, 12, Rgb(216, 64, 96));
    tile.Set(15, 12, Rgb(216, 64, 96));
    return tile;
}

Canvas Stairs() {
    Canvas tile(kTile, kTile);
    // A step is 3 rows high and a new one starts after 5, which leaves 2 rows between them where
    // the planks underneath show.
    for (int y = 3; y < kTile; y += 5)
        tile.FillRect(3, y, 18, 3, Rgb(96, 64, 40));
    return tile;
}

// A tree standing on its cell and reaching over the cells above it.
constexpr int kTreeHeight = 64;
PicturePiece Tree() {
    Canvas tree(kTile, kTreeHeight);
    tree.FillRect(10, 44, 4, 20, Rgb(96, 64, 32));
    tree.FillCircle(12, 24, 11, Rgb(32, 112, 48));
    tree.FillCircle(12, 14, 8, Rgb(48, 136, 56));
    DtBlock block;
    // Lifts the picture by 24 - 64 = -40 so that its bottom row meets the bottom row of its cell.
    // The trunk, rows 44 to 63 of the picture, then covers rows 4 to 23 of the cell, and the crown
    // reaches above it. A change of kTreeHeight also needs the drawing coordinates moved.
    block.y = static_cast<int16_t>(kTile - kTreeHeight);
    return {tree, block};
}

// A butterfly with its wings open (phase 0) or folded (phase 1), on a transparent tile.
Canvas Butterfly(int phase) {
    Canvas tile(kTile, kTile);
    // The width of one wing. Open wings cover columns 8 to 11 and 13 to 16, folded ones 10 to 11
    // and 13 to 14; column 12 stays free for the body in both phases.
    const int span = phase == 0 ? 4 : 2;
    tile.FillRect(12 - span, 9, span, 6, Rgb(232, 120, 40));
    tile.FillRect(13, 9, span, 6, Rgb(232, 120, 40));
    tile.DrawLine(12, 8, 12, 15, Rgb(48, 32, 24));
    return tile;
}

// A firefly glowing (phase 0) or dimmed (phase 1), or a fly, near the top-left of a transparent tile
// (the creatures jitter over the 24 pixels below and right of their tile's corner).
Canvas Glow(int phase, uint32_t colour) {
    Canvas tile(kTile, kTile);
    // The disc of radius 2 around (2, 2) begins at row and column 0, so the glow touches the
    // tile's corner without crossing it.
    if (phase == 0)
        tile.FillCircle(2, 2, 2, colour);
    else
        tile.Set(2, 2, colour);
    return tile;
}

// A dragonfly heading up with its wings spread (phase 0) or swept back (phase 1).
Canvas Dragonfly(int phase) {
    Canvas tile(kTile, kTile);
    tile.DrawLine(12, 4, 12, 19, Rgb(32, 96, 176));
    // The head is at the top, so moving the wings 2 rows down sweeps them towards the tail.
    const int sweep = phase == 0 ? 0 : 2;
    tile.DrawLine(5, 7 + sweep, 19, 7 + sweep, Rgb(176, 208, 232));
    tile.DrawLine(6, 10 + sweep, 18, 10 + sweep, Rgb(176, 208, 232));
    tile.FillCircle(12, 5, 1, Rgb(24, 64, 120));
    return tile;
}

// The animation tile: its picture is the first frame of the animation of the same name.
constexpr const char* kWaterTile = "-water";
// Given to both water frames, so one round of the animation takes 16 ticks.
constexpr uint32_t kWaterFrameTicks = 8;
// The effect tile: "+" and the number of the ambient effect it starts (0, butterflies), whose frames are
// the animation of the same name.
constexpr const char* kButterflyTile = "+0";
constexpr uint32_t kButterflyFrameTicks = 4;

// Makes a builder with the same tiles and animations for whichever graphics set is asked for. The
// order of the AddTile calls fixes the indexes: grass is 0, path 1, water 2, stone 3, planks 4,
// flower 5, stairs 6, tree 7 and the butterfly 8. WorldFiles looks them up by name, so reordering
// changes the numbers written but not which picture a cell shows.
TileSetBuilder DemoTiles(int graph_set) {
    TileSetBuilder tiles(graph_set);
    tiles.AddTile("grass", Grass());
    tiles.AddTile("path", Path());
    tiles.AddTile(kWaterTile, Water(0));
    tiles.AddTile("stone", Stone());
    tiles.AddTile("planks", Planks());
    tiles.AddTile("flower", Flower());
    tiles.AddTile("stairs", Stairs());
    // Passed as a list of pieces because the tree brings its own offset; the Canvas overload would
    // place it with a default block.
    tiles.AddTile("tree", {Tree()});
    tiles.AddTile(kButterflyTile, Butterfly(0));
    // The name has to match the tile's, since that is how the animation is found that plays in
    // place of the still picture.
    tiles.AddAnimation(kWaterTile, {{kWaterFrameTicks, {{Water(0), DtBlock{}}}},
                                    {kWaterFrameTicks, {{Water(1), DtBlock{}}}}});
    tiles.AddAnimation(kButterflyTile, {{kButterflyFrameTicks, {{Butterfly(0), DtBlock{}}}},
                                        {kButterflyFrameTicks, {{Butterfly(1), DtBlock{}}}}});
    // The frames of the other ambient creatures: fireflies (two kinds of tile), flies and the dragonfly.
    const auto two_frames = [&](const char* name, const Canvas& first, const Canvas& second) {
        tiles.AddAnimation(name, {{kButterflyFrameTicks, {{first, DtBlock{}}}},
                                  {kButterflyFrameTicks, {{second, DtBlock{}}}}});
    };
    two_frames("+1", Glow(0, Rgb(232, 248, 96)), Glow(1, Rgb(232, 248, 96)));
    two_frames("+2", Glow(0, Rgb(200, 240, 72)), Glow(1, Rgb(200, 240, 72)));
    // The phases are swapped here: the fly starts as a single pixel and grows to the disc in its
    // second frame.
    two_frames("+3", Glow(1, Rgb(24, 24, 24)), Glow(0, Rgb(24, 24, 24)));
    two_frames("+4", Dragonfly(0), Dragonfly(1));
    return tiles;
}

// The reference points into the static legend and stays valid after the call. A symbol without an
// entry throws, so a typing error in a map stops the build of the files.
const CellLegend& LegendOf(char symbol) {
    const auto& legend = WorldLegend();
    auto found =
        std::find_if(legend.begin(), legend.end(), [&](const CellLegend& l) { return l.symbol == symbol; });
    Require(found != legend.end(), std::string("map symbol without a legend: ") + symbol);
    return *found;
}

}  // namespace

// The two numbers of an entry go into the cell byte; the names are its floor, misc and objects
// pictures, nullptr for none. Symbols may look the same in the game and differ just in their
// numbers: '.', '2' and 'o' all show plain grass, ',' and 'R' the path, and '=', 'E' and 'A'
// planks.
const std::vector<CellLegend>& WorldLegend() {
    static const std::vector<CellLegend> legend = {
        {'.', 1, 0, "grass", nullptr, nullptr},        {',', 1, 0, "path", nullptr, nullptr},
        {'f', 1, 0, "grass", "flower", nullptr},       {'2', 2, 0, "grass", nullptr, nullptr},
        {'~', 0, 0, kWaterTile, nullptr, nullptr},     {'#', 0, 0, "stone", nullptr, nullptr},
        {'T', 0, 0, "grass", nullptr, "tree"},         {'=', 1, 0, "planks", nullptr, nullptr},
        {'R', 1, 3, "path", nullptr, nullptr},         {'E', 1, 4, "planks", nullptr, nullptr},
        {'^', 0, 9, "planks", "stairs", nullptr},      {'v', 0, 10, "planks", "stairs", nullptr},
        {'b', 1, 0, "grass", kButterflyTile, nullptr}, {'A', 1, 11, "planks", nullptr, nullptr},  // an arena
        {'o', 0, 0, "grass", nullptr, nullptr},  // the ground under an object, which no one walks on
    };
    return legend;
}

// The maps have to fit together at their edges. The path in row 12 of (10, 10) runs on in row 12
// of (11, 10), and the one in column 14 runs on in column 14 of (10, 11). The maze at (11, 11)
// opens to the west in row 13, where (10, 11) has grass at its east edge. The house of (10, 10)
// has its door 'E' at (7, 2) and stairs '^' at (6, 5); the room above has 'v' at (7, 4).
const std::vector<WorldLocation>& DemoWorld() {
    static const std::vector<WorldLocation> world = {
        {10, 10, 0, 1, 1, 0, {"TTTTTTTTTTTTTTTTTTTTTTTTTTTT", "T.........f.........f.......",
                              "T..####E####.......f........", "T..#=======#................",
                              "T..#=======#....f...........", "T..#==^====#................",
                              "T..#=======#.........T......", "T..#########................",
                              "T.............,,,,,.........", "T.....f......o,R..,.........",
                              "T.............,,,,,.........", "T.............,.............",
                              "T,,,,,,,,,,,,,,,,,,,,,,,,,,,", "T.............,.............",
                              "T.......T.....,......f......", "T.............,.............",
                              "T....f........,.............", "T.............,.........T...",
                              "T.............,.............", "T.......f.....,.............",
                              "T.............,.............", "T..T..........,......f......",
                              "T.............,.............", "T.............,.............",
                              "T........f....,.......T.....", "T.............,.............",
                              "T.............,.............", "T.............,............."}},
        {11, 10, 0, 1, 1, 0, {"TTTTTTTTTTTTTTTTTTTTTTTTTTTT", "............f..............T",
                              "...........................T", "......~~~~~~~~~~...........T",
                              ".....~~~~~~~~~~~~~.........T", "....~~~~~~22~~~~~~~........T",
                              "....~~~~~2222~~~~~~....f...T", "....~~~~~2222~~~~~~........T",
                              "....~~~~~~22~~~~~~~........T", ".....~~~~~~~~~~~~~.........T",
                              "......~~~~~~~~~~...........T", "...........................T",
                              ",,,,,,,,,,,,,,,,,,,,,,,,,,,T", ".......f...................T",
                              "...........................T", ".....A.........T...........T",
                              "...........................T", ".....T.....................T",
                              "...........................T", "..............f............T",
                              "...........................T", "...........................T",
                              ".........T.................T", "...........................T",
                              "...........................T", "....f..................f...T",
                              "...........................T", "TTTTTTTTTTTTTTTTTTTTTTTTTTTT"}},
        {10, 11, 0, 1, 1, 1, {"T.............,.............", "T.............,.............",
                              "T...T.....T...,..T.....T....", "T.............,.............",
                              "T..T...T......,....T...T....", "T.....T...T...,.T......T....",
                              "T..T..........,.....T.......", "T.......T..T..,...T....T....",
                              "T...T.........,.............", "T.....T...T...,....T...T....",
                              "T.............,.............", "T..T......T...,..T.......T..",
                              "T.......T.....,......T......", "T...T.........,...T.........",
                              "T.....T...T...,........T....", "T.............,.............",
                              "T..T...T......,....T....T...", "T.............,.............",
                              "T....T....T...,.T...........", "T.............,......T......",
                              "T...T.....T...,.........T...", "T.............,.............",
                              "T.....T.......,...T.........", "T..T......T...,.......T.....",
                              "T.............,.............", "T....T....T...,...T....T....",
                              "T.............,.............", "TTTTTTTTTTTTTTTTTTTTTTTTTTTT"}},
        {11, 11, 0, 1, 1, 4, {"############################", "#.........#.......#.......##",
                              "#.#######.###.###.#######.##", "#.......#.....#...#.......##",
                              "#.#.###.#####.###.#.#####.##", "#.#...#.....#...#.#.#.....##",
                              "#.###.#####.#.#.#.#.#.######", "#.....#...#...#.#.......#.##",
                              "#.###.#.#.#.###.#######.#.##", "#.#...#.#.#.....#...#...#.##",
                              "#.#.#.#.###.###.#.#.#.#.#.##", "#...#.#...#.......#.#.#...##",
                              "#####.###.#########.#.###.##", ".b#.......#...#...#.#.#...##",
                              "#.#######.#.#.#.#.#.#.#.####", "#...#.......#.#.....#.....##",
                              "###.#.#######.#.############", "#.#.#.#.........############",
                              "#.#.###.#.#.###.############", "#.#.....#...#.#.###.....####",
                              "#.###########.#.###.....####", "#.............#.###.....####",
                              "#.#######.#####.###.....####", "#.#.....#.......###.....####",
                              "#.#####.####################", "#...............############",
                              "############################", "############################"}},
        {10, 10, 1, 2, 1, 2, {"############################", "############################",
                              "############################", "####=======#################",
                              "####===v===#################", "####=======#################",
                              "####=======#################", "####=======#################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################",
                              "############################", "############################"}},
    };
    // The maze's closed pocket is the 5 by 5 room in columns 19 to 23 and rows 19 to 23. Opening
    // one of the walls around it would join it to the rest of the maze.
    return world;
}

// Uses just the numbers of the legend; the pictures of the same cells are handled separately in
// WorldFiles.
LocationFile MakeLocationFile(const WorldLocation& location) {
    LocationFile file;
    file.loc_set = location.tile_set;
    file.loc_g_set = location.graph_set;
    file.loc_kind = location.kind;
    for (int y = 0; y < kSide; ++y) {
        // Checked before the row is read, so that a short row cannot be indexed past its end and a
        // long one is not cut off silently.
        Require(location.rows[y].size() == kSide, "map rows are 28 symbols");
        for (int x = 0; x < kSide; ++x) {
            const CellLegend& cell = LegendOf(location.rows[y][x]);
            file.Cell(x, y) = CellByte(cell.zone, cell.kind);
        }
    }
    return file;
}

// The result holds the location files in the order given, then the layer files by ascending z,
// then the files of the graphics sets by ascending number. An empty list of locations gives no
// files.
std::vector<NamedFile> WorldFiles(const std::vector<WorldLocation>& locations) {
    std::vector<NamedFile> files;
    // One set of bits per z, with a bit for each location on that layer. The demo world ends up
    // with two, for z = 0 and z = 1.
    std::map<int, LayerBits> layers;
    std::map<int, TileSetBuilder> graph_sets;
    for (const WorldLocation& location : locations) {
        layers[location.z].Set(location.x, location.y);
        files.push_back({LocationFileName(location.x, location.y, location.z),
                         WriteLocationFile(MakeLocationFile(location))});
        // Locations of the same graphics set have to share one builder, because its Build writes
        // the image pages once for the tile sets in it. The builder is made when the first such
        // location turns up and found again for later ones.
        auto set = graph_sets.find(location.graph_set);
        if (set == graph_sets.end())
            set = graph_sets.emplace(location.graph_set, DemoTiles(location.graph_set)).first;
        // Made afresh for each location: cells start out empty, and a nullptr in the legend simply
        // leaves them so.
        LocationTiles tiles;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The row's width was already checked by MakeLocationFile above, so x stays inside
                // it.
                const CellLegend& cell = LegendOf(location.rows[y][x]);
                // The order has to follow kTileLayerNames, as the position becomes the layer
                // number. 'T' sets layer 0 to 0 (grass) and layer 2 to 7 (tree) and leaves layer 1
                // empty; '^' sets layer 0 to 4 (planks) and layer 1 to 6 (stairs).
                const char* layer_tiles[] = {cell.floor, cell.misc, cell.objects};
                for (size_t layer = 0; layer < 3; ++layer)
                    if (layer_tiles[layer])
                        tiles.At(layer, x, y) = set->second.TileIndex(layer_tiles[layer]);
            }
        }
        // Comes after the cells are filled, since the builder checks and stores the tiles as they
        // are at this call.
        set->second.AddLocation(location.tile_set, location.x, location.y, location.z, tiles);
    }
    // Waits for the end of the walk, because a later location may still add its bit to a layer
    // seen before.
    for (const auto& [z, bits] : layers)
        files.push_back({LayerFileName(z), bits.Write()});
    // Built once per graphics set, after its last location has been added, so that the shared
    // pages appear one time in the result.
    for (const auto& [graph_set, tiles] : graph_sets) {
        std::vector<NamedFile> built = tiles.Build();
        files.insert(files.end(), std::make_move_iterator(built.begin()),
                     std::make_move_iterator(built.end()));
    }
    return files;
}

}  // namespace gamedata
