// IconsTable: loading the icon tree and looking icons up by id.
#include "sources/Tables/IconsTable.h"

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "sources/GlobalData.h"

bool IconsTable::Init(GlobalData* data) {
    g_data = data;
    palette.clear();
    icons.clear();
    if (!g_data)
        return false;
    if (!resource.Init(g_data, "icons/item_icons"))
        return false;
    if (resource.EnterRoot())
        resource.EnterChild();
    resource.ExportPictures(&palette, &resource.pieces, &resource.exported_properties,
                            resource.property_keys);
    for (lumora::Picture* picture : palette) {
        if (!picture)
            continue;
        lumora::i32 id = 0;
        if (!picture->tree_ref || !lumora::StrToInt(lumora::String(picture->tree_ref), id)) {
            resource.FreeTree();
            return false;
        }
        if (id != 0)
            icons.insert(static_cast<lumora::u32>(id), picture);
    }
    resource.FreeTree();
    return true;
}

lumora::Picture* IconsTable::GetIcon(lumora::u32 id) const {
    auto found = icons.find(id);
    return found != icons.end() ? found->value : nullptr;
}
