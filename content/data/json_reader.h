#pragma once
// Reading data files with errors that name the file and the field:
//     levels/level03.json: obstacles[2].size: expected an array of 3 numbers
// A Field wraps one JSON value and its path; its getters throw DataError on a missing
// or mistyped value, so a loader reads like the schema it checks.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace content {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Field {
  public:
    Field(const nlohmann::json& value, std::string file, std::string path)
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    // Parses `text` as the JSON document of `file`.
    static nlohmann::json Parse(std::string_view text, const std::string& file);

    bool Has(std::string_view key) const;
    Field operator[](std::string_view key) const;  // required member
    Field At(std::size_t index) const;             // array element
    std::size_t Size() const;                      // array length

    std::string String() const;
    std::string String(std::string_view key, std::string fallback) const;
    double Number(double min, double max) const;
    double Number(std::string_view key, double fallback, double min, double max) const;
    int Int(int min, int max) const;
    int Int(std::string_view key, int fallback, int min, int max) const;
    bool Bool(std::string_view key, bool fallback) const;
    engine::Vec3 Vec3() const;
    engine::Vec3 Vec3(std::string_view key, engine::Vec3 fallback) const;
    // A size: 3 numbers, each at least `min` (metres; over 0) and finite.
    engine::Vec3 Extent(double min) const;
    engine::Vec3 Extent(std::string_view key, engine::Vec3 fallback, double min) const;
    engine::Vec2 Vec2() const;
    engine::Color Color(std::string_view key, engine::Color fallback) const;

    // Refuses any member of this object not in `known` (a misspelt field would otherwise
    // be ignored without a word): the error names the file and the unknown field.
    void OnlyKnown(std::initializer_list<std::string_view> known) const;

    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& path() const { return path_; }

  private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace content
