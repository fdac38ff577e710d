// XProperties on the X connection the application's windows use, so requests are carried out in
// order with the toolkit's own (the drag's selection owner is set before it is asked for).
#include <QGuiApplication>

#include <map>

#include "platform/display/qt/x_properties.h"

#if KELVO_WITH_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kelvo::qt {

#if KELVO_WITH_XCB
namespace {

// Replies are freed with free(), as xcb allocates them with malloc().
template <typename Reply>
struct ReplyDeleter {
    void operator()(Reply* reply) const { std::free(reply); }
};
// Owns one xcb reply, so every return path frees it.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

// Each request is answered with a blocking round trip on the shared connection. Atom names are
// interned once per name and then reused from atoms_.
class XcbProperties final : public XProperties {
  public:
    explicit XcbProperties(xcb_connection_t* connection) : connection_(connection) {}

    // A failed request gives a null reply, which is reported as XCB_WINDOW_NONE, the same as no
    // owner.
    XWindowId SelectionOwner(const std::string& selection) override {
        const ReplyPtr<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, Atom(selection)), nullptr));
        return reply ? reply->owner : XWindowId{XCB_WINDOW_NONE};
    }

    void Write(XWindowId window, const std::string& property, const std::string& type,
               const std::string& value) override {
        // Format 8 makes the length a byte count. The flush sends the request now, instead of
        // leaving it in xcb's output buffer.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(property), Atom(type),
                            8, static_cast<std::uint32_t>(value.size()), value.data());
        xcb_flush(connection_);
    }

    std::optional<std::string> Read(XWindowId window, const std::string& property,
                                    const std::string& type) override {
        // The length is counted in 32-bit units, 65536 × 4 bytes. Offset 0 and delete = 0 read
        // from the start and leave the property in place.
        constexpr std::uint32_t maxLongs = 64 * 1024;  // 256 KiB: far more than any path
        const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, Atom(property), Atom(type), 0, maxLongs),
            nullptr));
        // A reply type of NONE means the window has no such property; data in any format other
        // than 8-bit is refused as well.
        if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
            return std::nullopt;
        // For format 8 the value length is the byte count.
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        return std::string(bytes,
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    void Remove(XWindowId window, const std::string& property) override {
        // The flush sends the deletion at once, as Write does.
        xcb_delete_property(connection_, window, Atom(property));
        xcb_flush(connection_);
    }

  private:
    // Interns with only_if_exists = 0, so a new name is created on the server. Only successful
    // results are cached, so a failed lookup is retried on the next call; XCB_ATOM_NONE is
    // returned on failure.
    xcb_atom_t Atom(const std::string& name) {
        if (const auto found = atoms_.find(name); found != atoms_.end())
            return found->second;
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        if (atom != XCB_ATOM_NONE)
            atoms_.emplace(name, atom);
        return atom;
    }

    // Not owned: nothing here disconnects it.
    xcb_connection_t* connection_;
    // Name-to-atom cache, filled by Atom().
    std::map<std::string, xcb_atom_t> atoms_;
};

}  // namespace

// Gives null unless the application is a QGuiApplication on the X11 platform with a live xcb
// connection.
std::unique_ptr<XProperties> ApplicationXProperties() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return nullptr;
    // nativeInterface gives null when the platform is not X11.
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    return std::make_unique<XcbProperties>(x11->connection());
}

#else

// Without xcb support, callers always see "not on X".
std::unique_ptr<XProperties> ApplicationXProperties() {
    return nullptr;
}

#endif

}  // namespace kelvo::qt
