#include "SecretServicePasswordStore.h"

#include <condition_variable>
#include <exception>
#include <libsecret/secret.h>
#include <thread>

namespace picturon {

namespace {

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
constexpr const char* NotTaken =
    "The keyring did not take the password: it stayed locked, or its question was cancelled.";
constexpr const char* NotGiven =
    "The keyring did not give the password: it stayed locked, or its question was cancelled.";
constexpr const char* NotRemoved = "The keyring did not remove the password.";
constexpr const char* NotWaitedFor = "The keyring was not waited for, as Picturon was closing.";

struct ErrorHolder {
    GError* Value = nullptr;
    ~ErrorHolder() {
        if (Value)
            g_error_free(Value);
    }
};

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

struct Items {
    GList* List = nullptr;
    ~Items() { g_list_free_full(List, g_object_unref); }
};

} // namespace

// The service, opened by the first call; a call left running may still use it.
struct SecretServicePasswordStore::Connection {
    std::mutex Opening;
    SecretService* Service = nullptr;
    ~Connection() {
        if (Service)
            g_object_unref(Service);
    }

    SecretService* Open() {
        const std::lock_guard lock(Opening);
        if (Service)
            return Service;
        ErrorHolder error;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error.Value);
        if (!bus)
            throw EPasswordStoreError(NoKeyring);
        // GLib ends the whole process when a shared bus connection closes; a vanished
        // password store must not take the user's unsaved work with it.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
        // The open session encrypts secrets on their way over the bus.
        Service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                           SECRET_SERVICE_OPEN_SESSION, nullptr, &error.Value);
        if (!Service)
            throw EPasswordStoreError(NoKeyring);
        return Service;
    }
};

// One call, made on a thread of its own and shared with the caller that waits for it.
struct SecretServicePasswordStore::Call {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Done = false, GivenUp = false;
    std::optional<std::string> Result;
    std::exception_ptr Failure;
};

SecretServicePasswordStore::SecretServicePasswordStore(
    std::optional<std::chrono::milliseconds> patience)
    : Connection_(std::make_shared<Connection>()), Patience_(patience) {}

SecretServicePasswordStore::~SecretServicePasswordStore() = default;

void SecretServicePasswordStore::Abandon() {
    const std::lock_guard lock(Mutex_);
    Abandoned_ = true;
    if (Waiting_) {
        const std::lock_guard callLock(Waiting_->Mutex);
        Waiting_->GivenUp = true;
        Waiting_->Changed.notify_all();
    }
}

std::optional<std::string> SecretServicePasswordStore::Wait(
    std::function<std::optional<std::string>(Connection& connection)> work) {
    const auto call = std::make_shared<Call>();
    {
        const std::lock_guard lock(Mutex_);
        if (Abandoned_)
            throw EPasswordStoreError(NotWaitedFor);
        Waiting_ = call;
    }
    std::thread worker([call, connection = Connection_, work = std::move(work)] {
        std::optional<std::string> result;
        std::exception_ptr failure;
        try {
            result = work(*connection);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(call->Mutex);
        call->Result = std::move(result);
        call->Failure = failure;
        call->Done = true;
        call->Changed.notify_all();
    });
    std::unique_lock lock(call->Mutex);
    const auto ended = [&] { return call->Done || call->GivenUp; };
    const bool inTime = Patience_ ? call->Changed.wait_for(lock, *Patience_, ended)
                                  : (call->Changed.wait(lock, ended), true);
    const bool done = call->Done;
    lock.unlock();
    {
        const std::lock_guard storeLock(Mutex_);
        Waiting_.reset();
    }
    if (done) {
        worker.join();
        if (call->Failure)
            std::rethrow_exception(call->Failure);
        return call->Result;
    }
    // The call is left to end by itself; it owns what it uses. Cancelling it would dismiss
    // the keyring's question, and GNOME Keyring 42 ends itself when an unlock question is
    // dismissed, which leaves the call waiting for ever.
    worker.detach();
    if (!inTime) {
        const auto seconds = (Patience_->count() + 999) / 1000;
        throw EPasswordStoreError("The keyring did not answer within " + std::to_string(seconds) +
                                  " seconds. It may be asking for its password in a window of "
                                  "its own.");
    }
    throw EPasswordStoreError(NotWaitedFor);
}

std::optional<std::string> SecretServicePasswordStore::Read(const std::string& galleryId) {
    return Wait([galleryId](Connection& connection) -> std::optional<std::string> {
        SecretService* service = connection.Open();
        const Attributes attributes(galleryId);
        ErrorHolder error;
        // Searched rather than looked up: a lookup whose unlocking the user refused answers
        // "no password", which would pass for a gallery without one.
        Items found;
        found.List = secret_service_search_sync(
            service, &PasswordSchema(), attributes.Table,
            static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
            nullptr, &error.Value);
        if (error.Value)
            throw EPasswordStoreError(NotGiven);
        if (!found.List)
            return std::nullopt;
        auto* item = static_cast<SecretItem*>(found.List->data);
        SecretValue* value = secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item);
        if (!value)
            throw EPasswordStoreError(NotGiven);
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        std::string password(bytes, length);
        secret_value_unref(value);
        return password;
    });
}

void SecretServicePasswordStore::Write(const std::string& galleryId, const std::string& password) {
    if (password.empty()) {
        Delete(galleryId);
        return;
    }
    Wait([galleryId, password](Connection& connection) -> std::optional<std::string> {
        SecretService* service = connection.Open();
        const Attributes attributes(galleryId);
        SecretValue* value =
            secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
        const std::string label = "Picturon FTP password (gallery " + galleryId + ")";
        ErrorHolder error;
        const gboolean stored = secret_service_store_sync(
            service, &PasswordSchema(), attributes.Table, SECRET_COLLECTION_DEFAULT, label.c_str(),
            value, nullptr, &error.Value);
        secret_value_unref(value);
        if (!stored)
            throw EPasswordStoreError(NotTaken);
        return std::nullopt;
    });
}

void SecretServicePasswordStore::Delete(const std::string& galleryId) {
    Wait([galleryId](Connection& connection) -> std::optional<std::string> {
        SecretService* service = connection.Open();
        const Attributes attributes(galleryId);
        ErrorHolder error;
        secret_service_clear_sync(service, &PasswordSchema(), attributes.Table, nullptr,
                                  &error.Value);
        if (error.Value)
            throw EPasswordStoreError(NotRemoved);
        return std::nullopt;
    });
}

} // namespace picturon
