/*
 * Turns a libcurl error code and libcurl's own detail text into one sentence a user can act on.
 * Plain picks a lowercase clause with no final stop, and TransferReason adds the bracketed detail
 * and the full stop.
 */
#include "TransferReason.h"

#include <curl/curl.h>

namespace picturon {

namespace {

const char* Plain(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "the server's name is not known. Check the server name on the FTP page and "
               "the internet connection";
    case CURLE_COULDNT_CONNECT:
        return "nothing answers at the server's address and port. Check the server name and "
               "port on the FTP page, and that the server is running";
    case CURLE_OPERATION_TIMEDOUT:
        return "the server did not answer in time. Try again later, or check the server name "
               "and port on the FTP page";
    case CURLE_LOGIN_DENIED:
        return "the server refused the user name or the password. Check both on the FTP page";
    case CURLE_REMOTE_ACCESS_DENIED:
        return "the server refused access to the folder. Check the remote folder on the FTP "
               "page and what the account may write";
    case CURLE_UPLOAD_FAILED:
        return "the server did not take the file. The remote folder may not be writable for "
               "this account, or the server's disk may be full";
    case CURLE_REMOTE_DISK_FULL:
        return "the server's disk is full";
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return "the file or folder is not on the server";
    case CURLE_QUOTE_ERROR:
        return "the server refused the command. The remote folder may not be writable for "
               "this account";
    // Every failure to set up FTP's separate data connection gets the same advice, to switch
    // passive mode.
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        return "the connection for the file's data could not be made. Switch \"Passive mode\" "
               "on the FTP page (on behind a router or firewall)";
    case CURLE_SSL_CONNECT_ERROR:
        return "the encrypted connection could not be set up. Check that the server offers "
               "this protocol on this port";
    case CURLE_SSH:
        return "the SFTP connection failed. Check that the server offers SFTP on this port";
    // Failures in the middle of a transfer are all reported as a broken connection.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return "the connection broke off";
    case CURLE_WEIRD_SERVER_REPLY:
        return "the server answered in a way Picturon does not understand. Check that the "
               "protocol and port on the FTP page are the server's";
    case CURLE_OUT_OF_MEMORY:
        return "this computer ran out of memory";
    // Any code not listed above, including ones newer libcurl versions add, gets this general
    // text.
    default:
        return "the server or the connection failed";
    }
}

} // namespace

std::string TransferReason(int curlCode, std::string_view detail) {
    std::string reason = Plain(static_cast<CURLcode>(curlCode));
    // With a detail of "Access denied", for example, a login failure ends "...Check both on the
    // FTP page (Access denied)."; an empty detail adds no brackets.
    if (!detail.empty())
        reason.append(" (").append(detail).append(")");
    return reason + ".";
}

} // namespace picturon
