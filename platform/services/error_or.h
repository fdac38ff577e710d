// A value or the reason there is none: the result of a platform call that can fail.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace kelvo {

// Why a call failed: the system's error number (errno) and a text for a person, already naming
// what the call was about ("unzip: not found").
class Error {
  public:
    Error(int code, std::string text) : code_(code), text_(std::move(text)) {}

    int Code() const { return code_; }
    const std::string& Text() const { return text_; }

  private:
    int code_;
    std::string text_;
};

// Holds either a T or an Error. Asking for the one it does not hold is a programming error.
template <typename T>
class [[nodiscard]] ErrorOr {
  public:
    ErrorOr(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(Error error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool HasValue() const { return content_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& Value() & {
        assert(HasValue());
        return std::get<0>(content_);
    }
    const T& Value() const& {
        assert(HasValue());
        return std::get<0>(content_);
    }
    T&& Value() && {
        assert(HasValue());
        return std::get<0>(std::move(content_));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const Error& GetError() const {
        assert(!HasValue());
        return std::get<1>(content_);
    }

  private:
    std::variant<T, Error> content_;
};

}  // namespace kelvo
