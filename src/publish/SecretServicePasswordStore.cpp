/*
 * Keeps FTP passwords in the Secret Service through libsecret's blocking calls, one item per
 * gallery, found by its "application" and "gallery-id" attributes. Read, Write and Delete each
 * begin by making a Call, which registers itself as the store's waiting call and, when Patience_
 * is set, starts a timer thread that cancels it once the patience runs out. Abandon cancels the
 * waiting call, and every call made after Abandon starts out cancelled. Open connects to the
 * session bus and the service on the first call and keeps the connection in Connection_ for later
 * calls. Failures become EPasswordStoreError through Call::Fail, which tells a time-out, an
 * abandonment and the service's own refusal apart.
 */
#include "SecretServicePasswordStore.h"

#include <condition_variable>
#include <libsecret/secret.h>
#include <thread>

namespace picturon {

namespace {

// Built once and returned by reference, because every libsecret call here takes its address. The
// attribute list ends with a null-named entry, and the trailing zero and null members fill the
// struct's reserved fields.
const SecretSchema& PasswordSchema() {
    // Items are found by their attributes alone, so entries written by other versions
    // under another schema name are still found.
    static const SecretSchema schema = {"org.picturon.FtpPassword",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"gallery-id", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return schema;
}

// What the user is told. The service's own error texts name D-Bus objects ("Object does
// not exist at path /org/freedesktop/secrets/collection/login" for a refused new keyring),
// which say nothing to a user, so they are left out.
constexpr const char* NoKeyring = "No keyring answers on this computer.";
// Each of these texts is what one method passes to Fail when the service refuses: NotTaken for
// Write, NotGiven for Read, NotRemoved for Delete. NoKeyring is used while connecting in Open, and
// NotWaitedFor when the call was cancelled without timing out.
constexpr const char* NotTaken =
    "The keyring did not take the password: it stayed locked, or its question was cancelled.";
constexpr const char* NotGiven =
    "The keyring did not give the password: it stayed locked, or its question was cancelled.";
constexpr const char* NotRemoved = "The keyring did not remove the password.";
constexpr const char* NotWaitedFor = "The keyring was not waited for, as Picturon was closing.";

// Owns the GError that a libsecret call fills in and frees it when the scope ends, so it is also
// freed when Fail throws.
struct ErrorHolder {
    GError* Value = nullptr;
    ~ErrorHolder() {
        if (Value)
            g_error_free(Value);
    }
};

// The attributes that match one gallery's item. The table is made without destroy functions, so it
// neither copies nor frees its keys and values, and the gallery id's text must outlive it. Each
// method keeps both in its own scope. Copying is deleted so that the table is released exactly
// once.
struct Attributes {
    GHashTable* Table;
    explicit Attributes(const std::string& galleryId)
        : Table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(Table, const_cast<char*>("application"), const_cast<char*>("picturon"));
        g_hash_table_insert(Table, const_cast<char*>("gallery-id"),
                            const_cast<char*>(galleryId.c_str()));
    }
    ~Attributes() { g_hash_table_unref(Table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

// Owns the list of items a search returns and releases each item and the list itself when the
// scope ends, including when Fail throws.
struct Items {
    GList* List = nullptr;
    ~Items() { g_list_free_full(List, g_object_unref); }
};

} // namespace

// The service proxy that is kept between calls. It stays null until secret_service_open_sync
// succeeds.
struct SecretServicePasswordStore::Connection {
    SecretService* Service = nullptr;
    ~Connection() {
        if (Service)
            g_object_unref(Service);
    }
};

// One call to the service, cancelled when the store is abandoned or its patience runs out.
struct SecretServicePasswordStore::Call {
    // Bound for the whole call: the constructor and destructor lock Store.Mutex_, and Fail reads
    // Store.Patience_.
    SecretServicePasswordStore& Store;
    GCancellable* Cancellable = g_cancellable_new();
    // Guards Done and TimedOut, which the calling thread and the timer thread both touch.
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
    bool TimedOut = false;
    // Runs only when the store has a patience; otherwise the call waits as long as the service
    // takes.
    std::thread Timer;

    // Registering under the store's mutex lets an Abandon during the call reach this cancellable,
    // and a store already abandoned cancels it at once. wait_for with a predicate returns false
    // only when the patience ran out with Done still false. The timer then marks TimedOut and
    // cancels, and the libsecret call in progress returns with an error.
    explicit Call(SecretServicePasswordStore& store) : Store(store) {
        {
            const std::lock_guard lock(Store.Mutex_);
            Store.Waiting_ = this;
            if (Store.Abandoned_)
                g_cancellable_cancel(Cancellable);
        }
        if (Store.Patience_)
            Timer = std::thread([this, patience = *Store.Patience_] {
                std::unique_lock lock(Mutex);
                if (!Ended.wait_for(lock, patience, [this] { return Done; })) {
                    TimedOut = true;
                    g_cancellable_cancel(Cancellable);
                }
            });
    }
    // Done is set under the lock before the notify, so the timer either sees it in its predicate
    // or is woken by the notify. The thread is joined before the cancellable is released, since
    // the timer may still cancel it. Waiting_ is cleared before the unref, so Abandon never
    // reaches a freed cancellable.
    ~Call() {
        {
            const std::lock_guard lock(Mutex);
            Done = true;
        }
        Ended.notify_all();
        if (Timer.joinable())
            Timer.join();
        {
            const std::lock_guard lock(Store.Mutex_);
            Store.Waiting_ = nullptr;
        }
        g_object_unref(Cancellable);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // Raises the error that tells how the call ended: given up, or what the service did.
    [[noreturn]] void Fail(const char* refused) {
        bool timedOut = false;
        {
            const std::lock_guard lock(Mutex);
            timedOut = TimedOut;
        }
        if (timedOut) {
            // Rounds the patience in milliseconds up to whole seconds: 1500 gives (1500 + 999) /
            // 1000 = 2, and 10000 gives 10. This branch is reached only when TimedOut is set,
            // which only the timer does, and the timer exists only when Patience_ has a value.
            const auto seconds = (Store.Patience_->count() + 999) / 1000;
            throw EPasswordStoreError("The keyring did not answer within " +
                                      std::to_string(seconds) +
                                      " seconds. It may be asking for its password in a window "
                                      "of its own.");
        }
        // A cancellation that was not a time-out came from Abandon.
        if (g_cancellable_is_cancelled(Cancellable))
            throw EPasswordStoreError(NotWaitedFor);
        throw EPasswordStoreError(refused);
    }
};

SecretServicePasswordStore::SecretServicePasswordStore(
    std::optional<std::chrono::milliseconds> patience)
    : Patience_(patience) {}

SecretServicePasswordStore::~SecretServicePasswordStore() = default;

// Under Mutex_, so a Call cannot clear Waiting_ between the check and the cancel.
void SecretServicePasswordStore::Abandon() {
    const std::lock_guard lock(Mutex_);
    Abandoned_ = true;
    if (Waiting_)
        g_cancellable_cancel(Waiting_->Cancellable);
}

// Connection_ is set only after both the bus and the service have opened, so a failure keeps
// nothing and the next call tries to connect again. The shared bus connection is set not to end
// the process on close, and then this function's own reference to it is dropped.
SecretServicePasswordStore::Connection& SecretServicePasswordStore::Open(Call& call) {
    if (Connection_)
        return *Connection_;
    ErrorHolder error;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, call.Cancellable, &error.Value);
    if (!bus)
        call.Fail(NoKeyring);
    // GLib ends the whole process when a shared bus connection closes; a vanished
    // password store must not take the user's unsaved work with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
    // A Connection whose Service stays null on failure is discarded by the throw from Fail.
    auto connection = std::make_unique<Connection>();
    // The open session encrypts secrets on their way over the bus.
    connection->Service = secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, call.Cancellable, &error.Value);
    if (!connection->Service)
        call.Fail(NoKeyring);
    Connection_ = std::move(connection);
    return *Connection_;
}

// Returns nullopt only when the search finds no item for the gallery. A search error, an item that
// stays locked, or a secret that was not loaded all raise instead. SECRET_SEARCH_UNLOCK lets the
// service ask the user to unlock, and SECRET_SEARCH_LOAD_SECRETS brings the secrets along with the
// items.
std::optional<std::string> SecretServicePasswordStore::Read(const std::string& galleryId) {
    Call call(*this);
    Connection& connection = Open(call);
    const Attributes attributes(galleryId);
    ErrorHolder error;
    // Searched rather than looked up: a lookup whose unlocking the user refused answers
    // "no password", which would pass for a gallery without one.
    Items found;
    found.List = secret_service_search_sync(
        connection.Service, &PasswordSchema(), attributes.Table,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
        call.Cancellable, &error.Value);
    if (error.Value)
        call.Fail(NotGiven);
    if (!found.List)
        return std::nullopt;
    // When several items match, the first one in the list is taken.
    auto* item = static_cast<SecretItem*>(found.List->data);
    SecretValue* value = secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item);
    if (!value)
        call.Fail(NotGiven);
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Copied with its length, so the whole value is kept, including any zero byte, before the
    // value is released.
    std::string password(bytes, length);
    secret_value_unref(value);
    return password;
}

// An empty password goes to Delete, which makes its own Call. secret_service_store_sync updates an
// existing item with the same attributes in the default collection rather than adding a second
// one. The label is the name the item shows in keyring tools.
void SecretServicePasswordStore::Write(const std::string& galleryId, const std::string& password) {
    if (password.empty()) {
        Delete(galleryId);
        return;
    }
    Call call(*this);
    Connection& connection = Open(call);
    const Attributes attributes(galleryId);
    SecretValue* value =
        secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
    const std::string label = "Picturon FTP password (gallery " + galleryId + ")";
    ErrorHolder error;
    const gboolean stored = secret_service_store_sync(
        connection.Service, &PasswordSchema(), attributes.Table, SECRET_COLLECTION_DEFAULT,
        label.c_str(), value, call.Cancellable, &error.Value);
    // Released before the result is checked, so a throw from Fail cannot leak it.
    secret_value_unref(value);
    if (!stored)
        call.Fail(NotTaken);
}

// Only the GError is checked, not the returned flag: clearing a gallery that has no password
// removes nothing and reports no error, and that is not treated as a failure.
void SecretServicePasswordStore::Delete(const std::string& galleryId) {
    Call call(*this);
    Connection& connection = Open(call);
    const Attributes attributes(galleryId);
    ErrorHolder error;
    secret_service_clear_sync(connection.Service, &PasswordSchema(), attributes.Table,
                              call.Cancellable, &error.Value);
    if (error.Value)
        call.Fail(NotRemoved);
}

} // namespace picturon
