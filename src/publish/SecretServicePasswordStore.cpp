#include "SecretServicePasswordStore.h"

#include <libsecret/secret.h>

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

struct ErrorHolder {
    GError* Value = nullptr;
    ~ErrorHolder() {
        if (Value)
            g_error_free(Value);
    }
    [[noreturn]] void Raise(const char* what) const {
        throw EPasswordStoreError(std::string(what) + ": " +
                                  (Value ? Value->message : "no answer"));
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

} // namespace

struct SecretServicePasswordStore::Connection {
    SecretService* Service = nullptr;
    ~Connection() {
        if (Service)
            g_object_unref(Service);
    }
};

SecretServicePasswordStore::SecretServicePasswordStore() = default;

SecretServicePasswordStore::~SecretServicePasswordStore() = default;

SecretServicePasswordStore::Connection& SecretServicePasswordStore::Open() {
    if (Connection_)
        return *Connection_;
    ErrorHolder error;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error.Value);
    if (!bus)
        error.Raise("The session bus cannot be reached");
    // GLib ends the whole process when a shared bus connection closes; a vanished
    // password store must not take the user's unsaved work with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_object_unref(bus);
    auto connection = std::make_unique<Connection>();
    // The open session encrypts secrets on their way over the bus.
    connection->Service = secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error.Value);
    if (!connection->Service)
        error.Raise("The password store does not answer");
    Connection_ = std::move(connection);
    return *Connection_;
}

std::optional<std::string> SecretServicePasswordStore::Read(const std::string& galleryId) {
    Connection& connection = Open();
    const Attributes attributes(galleryId);
    ErrorHolder error;
    SecretValue* value = secret_service_lookup_sync(connection.Service, &PasswordSchema(),
                                                    attributes.Table, nullptr, &error.Value);
    if (error.Value)
        error.Raise("The password could not be read from the password store");
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string password(bytes, length);
    secret_value_unref(value);
    return password;
}

void SecretServicePasswordStore::Write(const std::string& galleryId, const std::string& password) {
    if (password.empty()) {
        Delete(galleryId);
        return;
    }
    Connection& connection = Open();
    const Attributes attributes(galleryId);
    SecretValue* value =
        secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
    const std::string label = "Picturon FTP password (gallery " + galleryId + ")";
    ErrorHolder error;
    const gboolean stored = secret_service_store_sync(connection.Service, &PasswordSchema(),
                                                      attributes.Table, SECRET_COLLECTION_DEFAULT,
                                                      label.c_str(), value, nullptr, &error.Value);
    secret_value_unref(value);
    if (!stored)
        error.Raise("The password could not be stored in the password store");
}

void SecretServicePasswordStore::Delete(const std::string& galleryId) {
    Connection& connection = Open();
    const Attributes attributes(galleryId);
    ErrorHolder error;
    secret_service_clear_sync(connection.Service, &PasswordSchema(), attributes.Table, nullptr,
                              &error.Value);
    if (error.Value)
        error.Raise("The password could not be removed from the password store");
}

} // namespace picturon
