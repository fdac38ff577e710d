/*
 * Lists every profile key with its name, its group and a plain function that returns a reference
 * to the record field it holds. The list is handed out as a read-only span in save order. Each
 * field function is a template instantiation over member pointers, so its address fits the
 * SettingsField variant, and the field's type picks the variant alternative. GroupIsSaved maps a
 * group to the matching flag of SaveGroups. The always group, and any value outside the enum,
 * count as saved.
 */
#include "settings/settings_keys.h"

#include <array>

namespace kelvo {

namespace {

using G = SettingsGroup;

// A field of the record, or a field of one of its parts, as a plain function.
template <auto Member>
auto& Field(SettingsRecord& record) {
    // One instantiation per member. The function holds no state, so its address can sit in a
    // constexpr table.
    return record.*Member;
}
template <auto Outer, auto Member>
auto& Field(SettingsRecord& record) {
    // Two steps, for fields inside the record's window places and option parts: first the part,
    // then its field.
    return (record.*Outer).*Member;
}

// A field whose type is none of the variant's four alternatives stops the build here.
constexpr std::array kKeys{
    SettingsKey{"Main_x", G::kMain, &Field<&SettingsRecord::main, &WindowPlace::x>},
    SettingsKey{"Main_y", G::kMain, &Field<&SettingsRecord::main, &WindowPlace::y>},
    SettingsKey{"Main_cx", G::kMain, &Field<&SettingsRecord::main, &WindowPlace::cx>},
    SettingsKey{"Main_cy", G::kMain, &Field<&SettingsRecord::main, &WindowPlace::cy>},
    SettingsKey{"szStatuslineFont", G::kMain, &Field<&SettingsRecord::statuslineFont>},
    SettingsKey{"szListboxFont", G::kMain, &Field<&SettingsRecord::listboxFont>},
    SettingsKey{"View1_x", G::kViewer1, &Field<&SettingsRecord::view1, &WindowPlace::x>},
    SettingsKey{"View1_y", G::kViewer1, &Field<&SettingsRecord::view1, &WindowPlace::y>},
    SettingsKey{"View1_cx", G::kViewer1, &Field<&SettingsRecord::view1, &WindowPlace::cx>},
    SettingsKey{"View1_cy", G::kViewer1, &Field<&SettingsRecord::view1, &WindowPlace::cy>},
    SettingsKey{"szViewer1TextFont", G::kViewer1, &Field<&SettingsRecord::viewer1TextFont>},
    SettingsKey{"szViewer1ListboxFont", G::kViewer1, &Field<&SettingsRecord::viewer1ListboxFont>},
    SettingsKey{"View2_x", G::kViewer2, &Field<&SettingsRecord::view2, &WindowPlace::x>},
    SettingsKey{"View2_y", G::kViewer2, &Field<&SettingsRecord::view2, &WindowPlace::y>},
    SettingsKey{"View2_cx", G::kViewer2, &Field<&SettingsRecord::view2, &WindowPlace::cx>},
    SettingsKey{"View2_cy", G::kViewer2, &Field<&SettingsRecord::view2, &WindowPlace::cy>},
    SettingsKey{"szViewer2TextFont", G::kViewer2, &Field<&SettingsRecord::viewer2TextFont>},
    SettingsKey{"szViewer2ListboxFont", G::kViewer2, &Field<&SettingsRecord::viewer2ListboxFont>},
    SettingsKey{"Comment_x", G::kComment, &Field<&SettingsRecord::comment, &WindowPlace::x>},
    SettingsKey{"Comment_y", G::kComment, &Field<&SettingsRecord::comment, &WindowPlace::y>},
    SettingsKey{"Comment_cx", G::kComment, &Field<&SettingsRecord::comment, &WindowPlace::cx>},
    SettingsKey{"Comment_cy", G::kComment, &Field<&SettingsRecord::comment, &WindowPlace::cy>},
    SettingsKey{"szCommentTextFont", G::kComment, &Field<&SettingsRecord::commentTextFont>},
    SettingsKey{"szWork", G::kAlways, &Field<&SettingsRecord::work>},
    SettingsKey{"szSource", G::kAlways, &Field<&SettingsRecord::source>},
    SettingsKey{"szTarget", G::kAlways, &Field<&SettingsRecord::target>},
    SettingsKey{"Add", G::kAlways, &Field<&SettingsRecord::add, &AddOptions::word>},
    SettingsKey{"Extract", G::kAlways, &Field<&SettingsRecord::extract, &ExtractOptions::word>},
    SettingsKey{"Container", G::kAlways,
                &Field<&SettingsRecord::container, &ContainerOptions::word>},
};

}  // namespace

std::span<const SettingsKey> SettingsKeys() {
    return kKeys;
}

bool GroupIsSaved(SettingsGroup group, const SaveGroups& groups) {
    switch (group) {
        case SettingsGroup::kMain:
            return groups.main;
        case SettingsGroup::kViewer1:
            return groups.viewer1;
        case SettingsGroup::kViewer2:
            return groups.viewer2;
        case SettingsGroup::kComment:
            return groups.comment;
        // The paths and option words are written on every save, whatever `groups` asks for.
        case SettingsGroup::kAlways:
            return true;
    }
    // Reached only by a value outside the five enumerators, which is then treated like kAlways.
    return true;
}

}  // namespace kelvo
