/*
 * Starts a GET and gathers its body through the delegate callbacks into data_, then ends in
 * exactly one of two callbacks, each of which runs its own block and drops the other. The response
 * is not examined, so its status does not reach the completion block.
 */
#include "shell/AsyncURLConnection.h"

#include <utility>

std::shared_ptr<AsyncURLConnection> AsyncURLConnection::request_completeBlock_errorBlock(const std::string& address,
                                                                                        CompleteBlock completeBlock,
                                                                                        ErrorBlock errorBlock) {
    // The object must belong to a shared_ptr before the next call, which uses shared_from_this()
    // and would throw std::bad_weak_ptr otherwise.
    auto connection = std::make_shared<AsyncURLConnection>();
    connection->initWithRequest_completeBlock_errorBlock(address, std::move(completeBlock), std::move(errorBlock));
    return connection;
}

void AsyncURLConnection::initWithRequest_completeBlock_errorBlock(const std::string& address,
                                                                  CompleteBlock completeBlock, ErrorBlock errorBlock) {
    data_.clear();
    completeBlock_ = std::move(completeBlock);
    errorBlock_ = std::move(errorBlock);
    ns::URLRequest request;
    request.url = address;
    request.httpMethod = "GET";
    request.cachePolicy = ns::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutInterval = kTimeout;
    ns::URLConnection::connectionWithRequest_delegate(request, shared_from_this());
}

void AsyncURLConnection::connection_didReceiveResponse(ns::URLConnection&, const ns::URLResponse&) { data_.clear(); }

void AsyncURLConnection::connection_didReceiveData(ns::URLConnection&, const ns::Data& data) {
    data_.insert(data_.end(), data.begin(), data.end());
}

void AsyncURLConnection::connectionDidFinishLoading(ns::URLConnection&) {
    // The member is emptied before the block runs, so a repeated callback finds nothing to call.
    // Dropping both blocks also frees what they captured, which could include this connection.
    if (auto block = std::exchange(completeBlock_, {})) block(data_);
    errorBlock_ = {};
}

void AsyncURLConnection::connection_didFailWithError(ns::URLConnection&, const ns::Error& error) {
    if (auto block = std::exchange(errorBlock_, {})) block(error);
    completeBlock_ = {};
}
