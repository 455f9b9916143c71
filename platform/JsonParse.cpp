/*
 * Parses JSON text under a size limit and a depth limit. ParseJson checks the size, then runs the
 * nlohmann SAX parser into DepthLimitedBuilder, which builds the value and returns false to stop
 * the parse at the first level too many. Whatever ends the parse becomes a FormatException, and
 * TryParseJson turns that into an empty optional.
 */
#include "platform/JsonParse.h"

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform {

namespace {

// The library's own tree builder, stopped at the first level past the limit.
template <class Json>
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    // The false tells the base to report a parse error by its return value instead of throwing, so
    // ParseJson can choose the exception.
    DepthLimitedBuilder(Json& result, std::size_t maxDepth) : Base(result, false), maxDepth_(maxDepth) {}

    // Enter runs first, so a refused level never reaches the tree. These methods hide those of the
    // base, which works because sax_parse is a template on the builder's own type.
    bool start_object(std::size_t elements) { return Enter() && Base::start_object(elements); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return Enter() && Base::start_array(elements); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    template <class Failure>
    bool parse_error(std::size_t position, const std::string& token, const Failure& failure) {
        error_ = failure.what();
        return Base::parse_error(position, token, failure);
    }

    bool TooDeep() const { return tooDeep_; }
    const std::string& Error() const { return error_; }

private:
    // Objects and arrays share one counter. With a limit of 2, "[[1]]" passes and "[[[1]]]" stops
    // at the third bracket.
    bool Enter() {
        if (depth_ >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    std::string error_;
};

} // namespace

template <class Json>
Json ParseJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.MaxBytes)
        throw FormatException(QStringLiteral("The JSON text of %1 bytes is larger than the limit of %2 bytes.")
                                  .arg(qulonglong(text.size()))
                                  .arg(qulonglong(limits.MaxBytes)));
    Json result;
    DepthLimitedBuilder<Json> builder(result, limits.MaxDepth);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return result;
    // Asked first, because a parse stopped by Enter reports no parse error and leaves Error()
    // empty.
    if (builder.TooDeep())
        throw FormatException(
            QStringLiteral("The JSON text is nested deeper than the limit of %1 levels.").arg(limits.MaxDepth));
    throw FormatException(QStringLiteral("The text is no JSON: %1").arg(QString::fromStdString(builder.Error())));
}

template <class Json>
std::optional<Json> TryParseJson(std::string_view text, const JsonLimits& limits) {
    // Only FormatException means "none". The text "null" is valid JSON and gives a filled optional
    // that holds a JSON null.
    try {
        return ParseJson<Json>(text, limits);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

// The template bodies live in this file, so each supported JSON type needs its instantiation here
// and its extern declaration in the header.
template nlohmann::json ParseJson<nlohmann::json>(std::string_view, const JsonLimits&);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const JsonLimits&);
template std::optional<nlohmann::json> TryParseJson<nlohmann::json>(std::string_view, const JsonLimits&);
template std::optional<nlohmann::ordered_json> TryParseJson<nlohmann::ordered_json>(std::string_view,
                                                                                    const JsonLimits&);

} // namespace Quorvel::BrightmereApp::Platform
