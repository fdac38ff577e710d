/*
 * Keeps one process-wide map from module handle to that module's resource tables, guarded by a
 * shared mutex so that lookups on many threads run side by side while registering or forgetting
 * holds the lock alone. Each typed Find* call hands one template a pointer to the ResourceModule
 * member that names its table, and the template scans that span for the id. A result points into
 * the program's own tables rather than a copy, so it is usable only while those tables live.
 */
#include "platform/core/resource_registry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <span>

#include "platform/core/resources_api.h"

namespace kelvo {

namespace {

// Written at start-up (and by tests between cases), read from every thread.
class Registry {
  public:
    static Registry& instance() {
        static Registry registry;
        return registry;
    }

    void set(HMODULE module, const ResourceModule& tables) {
        std::unique_lock lock(mutex_);
        // Registering a module again replaces all its spans at once.
        modules_[module] = tables;
    }

    bool erase(HMODULE module) {
        std::unique_lock lock(mutex_);
        return modules_.erase(module) != 0;
    }

    // The entry with `id` in the table that `member` picks of `module`'s tables.
    template <typename T>
    const T* find(HMODULE module, std::span<const T> ResourceModule::*member, ULONG id) const {
        std::shared_lock lock(mutex_);
        auto it = modules_.find(module);
        if (it == modules_.end()) {
            return nullptr;
        }
        const std::span<const T> table = it->second.*member;
        // A linear search by id; with duplicate ids the first entry in the table wins.
        auto entry = std::ranges::find(table, id, &T::id);
        return entry != table.end() ? &*entry : nullptr;
    }

    const HelpLibraryResource* findLibrary(std::string_view fileName) const {
        std::shared_lock lock(mutex_);
        // std::map keeps modules in ascending handle order, so when two modules hold a library of
        // the same name, the one with the lower handle is found.
        for (const auto& [module, tables] : modules_) {
            for (const HelpLibraryResource& library : tables.helpLibraries) {
                if (SameName(library.name, fileName)) {
                    return &library;
                }
            }
        }
        return nullptr;
    }

  private:
    static bool SameName(std::string_view a, std::string_view b) {
        // Names of different lengths never match; bytes are compared with std::tolower, and the
        // cast to unsigned char keeps bytes above 127 out of undefined behaviour.
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    }

    mutable std::shared_mutex mutex_;
    std::map<HMODULE, ResourceModule> modules_;
};

}  // namespace

BOOL WinRegisterResources(HMODULE module, const ResourceModule& tables) {
    Registry::instance().set(module, tables);
    return TRUE;
}

BOOL WinDeregisterResources(HMODULE module) {
    return Registry::instance().erase(module) ? TRUE : FALSE;
}

std::string_view FindStringResource(HMODULE module, ULONG id) {
    const StringResource* entry = Registry::instance().find(module, &ResourceModule::strings, id);
    // An unknown module or id gives an empty view, the same as an empty text would.
    return entry != nullptr ? entry->text : std::string_view();
}

const MenuResource* FindMenuResource(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::menus, id);
}

const AcceleratorTableResource* FindAcceleratorResource(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::accelerators, id);
}

const DialogTemplate* FindDialogTemplate(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::dialogs, id);
}

const ImageResource* FindImageResource(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::images, id);
}

const HelpTableResource* FindHelpTable(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::helpTables, id);
}

const HelpSubtableResource* FindHelpSubtable(HMODULE module, ULONG id) {
    return Registry::instance().find(module, &ResourceModule::helpSubtables, id);
}

const HelpLibraryResource* FindHelpLibrary(std::string_view fileName) {
    return Registry::instance().findLibrary(fileName);
}

}  // namespace kelvo
