/*
 * Flattens a JSON text into a list of paths and values by recursive descent. `value` looks at the
 * next character and either descends into an object or array, passing the longer path down, or
 * appends one field. All the methods advance the shared `pos_`, and a false or empty result ends
 * the whole read with nothing.
 */
#include "support/StateFields.h"

namespace rymd::test {
namespace {

// Just enough JSON for the state: objects, arrays, strings, numbers and words.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::optional<std::vector<StateField>> read() {
        // Only blanks may follow the one outermost value. The fields are then moved out, so a
        // reader serves for a single `read`.
        if (!value("") || (skipBlanks(), pos_ != text_.size())) return std::nullopt;
        return std::move(fields_);
    }

  private:
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    bool take(char c) {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    std::optional<std::string> string() {
        skipBlanks();
        const std::size_t start = pos_;
        if (!take('"')) return std::nullopt;
        while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
        // A backslash as the last character steps `pos_` one beyond the end, hence `>=`. The text
        // returned keeps its quotes and its escapes as written.
        if (pos_ >= text_.size()) return std::nullopt;
        ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    bool value(const std::string& path) {
        skipBlanks();
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '{') return object(path);
        if (text_[pos_] == '[') return array(path);
        if (text_[pos_] == '"') {
            const auto text = string();
            if (text) fields_.push_back({path, *text});
            return text.has_value();
        }
        const std::size_t start = pos_;
        constexpr std::string_view wordCharacters = "+-.0123456789Eabcdefghijklmnopqrstuvwxyz";
        while (pos_ < text_.size() && wordCharacters.find(text_[pos_]) != std::string_view::npos) {
            ++pos_;
        }
        // An empty run means no value starts here, which is how `[1,]` fails: after the comma
        // comes `]`.
        if (pos_ == start) return false;
        fields_.push_back({path, std::string(text_.substr(start, pos_ - start))});
        return true;
    }

    bool object(const std::string& path) {
        take('{');
        // An empty object or array leaves no field behind.
        if (take('}')) return true;
        do {
            const auto name = string();
            if (!name || !take(':')) return false;
            // Drops the quotes that `string` keeps.
            const std::string bare = name->substr(1, name->size() - 2);
            // For `{"ships":[{"x":288}]}` the path grows from `ships` to `ships[1]` to
            // `ships[1].x`, where 288 is stored.
            if (!value(path.empty() ? bare : path + "." + bare)) return false;
        } while (take(','));
        return take('}');
    }

    bool array(const std::string& path) {
        take('[');
        if (take(']')) return true;
        int number = 1;
        do {
            if (!value(path + "[" + std::to_string(number++) + "]")) return false;
        } while (take(','));
        return take(']');
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<StateField> fields_;
};

}  // namespace

std::optional<std::vector<StateField>> stateFields(std::string_view json) {
    return FieldReader(json).read();
}

}  // namespace rymd::test
