// What a command line, a bus call or a support link stands for.
#include <QDBusVariant>
#include <functional>
#include <gtest/gtest.h>

#include "app/dialogs/TicketItem.h"
#include "app/services/ActivationArguments.h"
#include "app/services/ApplicationBus.h"
#include "platform/Exception.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Services::ActivationArguments;
using Services::ApplicationBus;
using Kind = ActivationArguments::Kind;

// Flattens an activation into one string, so that a table row can compare kind, payload and
// prelaunch mark at once. A null launch argument prints as (none), which keeps it apart from an
// empty one.
std::string Describe(const ActivationArguments& a) {
    switch (a.ActivationKind) {
    case Kind::Launch:
        return "launch " + (a.Arguments.isNull() ? std::string("(none)") : a.Arguments.toStdString()) +
               (a.PrelaunchActivated ? " prelaunch" : "");
    case Kind::Toast: return "toast " + a.ToastArgument.toStdString();
    case Kind::Protocol: return "protocol " + a.Uri.toString().toStdString();
    }
    // Reached when the kind matches none of the cases; without it the function could end without
    // returning a value.
    return "?";
}

// The rows cover the edges too: a toast switch without a value still gives a toast, with empty
// text, and a link of another scheme stays an ordinary launch argument. The upper-case link is
// expected in lower case because QUrl normalizes scheme and host.
TEST(ActivationArgumentsTest, TheCommandLineNamesTheActivation) {
    struct Case {
        QStringList arguments;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{}, "launch (none)"},
        {{"m_bing"}, "launch m_bing"},
        {{"--toast-activation", "daily-bing"}, "toast daily-bing"},
        {{"--toast-activation"}, "toast "},
        {{"brightmere://support?id=1&key=2"}, "protocol brightmere://support?id=1&key=2"},
        {{"BRIGHTMERE://Support?id=1"}, "protocol brightmere://support?id=1"},
        {{"https://example.org/"}, "launch https://example.org/"},
        {{"--gapplication-service"}, "launch (none) prelaunch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ActivationArguments::FromCommandLine(c.arguments)), c.expected)
            << c.arguments.join(u' ').toStdString();
}

// A parameter may come wrapped in a QDBusVariant or as a bare string, and both forms must give the
// same text. A tile call without a parameter is still a launch, with a null argument.
TEST(ActivationArgumentsTest, TheBusCallsNameTheActivationAndOthersAreLeftAlone) {
    struct Case {
        QString action;
        QVariantList parameter;
        std::string expected; // empty: none
    };
    const std::vector<Case> cases{
        {"toast-activation", {QVariant::fromValue(QDBusVariant(QStringLiteral("daily-winspot")))}, "toast daily-winspot"},
        {"toast-activation", {QStringLiteral("app-updates")}, "toast app-updates"},
        {"tile", {QVariant::fromValue(QDBusVariant(QStringLiteral("m_lockscreen")))}, "launch m_lockscreen"},
        {"tile", {}, "launch (none)"},
        {"quit", {}, ""},
    };
    for (const auto& c : cases) {
        const auto a = ApplicationBus::FromAction(c.action, c.parameter);
        // Describe never returns an empty string, so the row expecting none passes only if
        // FromAction gave no activation.
        EXPECT_EQ(a ? Describe(*a) : std::string(), c.expected) << c.action.toStdString();
    }
    // The file link stands first, so this passes only if FromOpen looks beyond the first entry for
    // a link of the application's own scheme.
    const auto link = ApplicationBus::FromOpen({"file:///etc/passwd", "brightmere://support?id=1"});
    ASSERT_TRUE(link);
    EXPECT_EQ(Describe(*link), "protocol brightmere://support?id=1");
    EXPECT_FALSE(ApplicationBus::FromOpen({"https://example.org/"}));
    EXPECT_FALSE(ApplicationBus::FromOpen({}));
}

TEST(ActivationArgumentsTest, ACallersTextOverItsBoundIsRefusedQuotingOnlyItsStart) {
    using Quorvel::BrightmereApp::Platform::Tasks::TaskHostProtocol;
    // Long enough that a message quoting the whole text could not stay under the 300 characters
    // allowed below.
    const QString huge(10'000'000, QLatin1Char('x'));
    const auto wrapped = [](const QString& text) { return QVariantList{QVariant::fromValue(QDBusVariant(text))}; };
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases{
        {"a tile id", [&] { ApplicationBus::FromAction("tile", wrapped(huge)); }},
        {"a notification's argument", [&] { ApplicationBus::FromAction("toast-activation", {huge}); }},
        {"an action's name", [&] { ApplicationBus::FromAction(huge, {}); }},
        {"a link", [&] { ApplicationBus::FromOpen({"brightmere://support?id=" + huge}); }},
        {"too many links", [&] { ApplicationBus::FromOpen(QStringList(ApplicationBus::MaxLinks + 1, "brightmere://x")); }},
        {"one character over", [&] {
             // Together with the text of exactly the maximum length further down, this fixes the
             // bound as inclusive.
             ApplicationBus::FromAction("tile", wrapped(QString(TaskHostProtocol::MaxArgumentLength + 1, 'y')));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A call that returns runs into ADD_FAILURE. Only an ArgumentException counts as a
        // refusal; another exception leaves the loop and fails the test.
        try {
            c.call();
            ADD_FAILURE() << "taken";
        } catch (const Quorvel::BrightmereApp::Platform::ArgumentException& e) {
            EXPECT_LT(e.Message().size(), 300);
        }
    }
    // At the bound itself, taken.
    const QString longest(TaskHostProtocol::MaxArgumentLength, 'y');
    EXPECT_EQ(Describe(*ApplicationBus::FromAction("tile", wrapped(longest))), "launch " + longest.toStdString());
}

// ParseGuid has to read the dashed, bare, braced, parenthesized and hexadecimal-group forms, in
// either letter case and with blanks around them. An unclosed brace or a missing digit must give
// the null QUuid, not a partly read value.
TEST(ActivationArgumentsTest, ATicketsTextsReadAsGuidsInEveryFormOrStayZero) {
    const QUuid guid = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    struct Case {
        QString text;
        bool reads;
    };
    const std::vector<Case> cases{
        {"6f9619ff-8b86-d011-b42d-00c04fc964ff", true},
        {"6F9619FF8B86D011B42D00C04FC964FF", true},
        {"{6f9619ff-8b86-d011-b42d-00c04fc964ff}", true},
        {"(6f9619ff-8b86-d011-b42d-00c04fc964ff)", true},
        {"{0x6f9619ff,0x8b86,0xd011,{0xb4,0x2d,0x00,0xc0,0x4f,0xc9,0x64,0xff}}", true},
        {" 6f9619ff-8b86-d011-b42d-00c04fc964ff ", true},
        {"{6f9619ff-8b86-d011-b42d-00c04fc964ff", false},
        {"6f9619ff-8b86-d011-b42d-00c04fc964f", false},
        {"not a guid", false},
        {"", false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::TicketItem::ParseGuid(c.text), c.reads ? guid : QUuid()) << c.text.toStdString();
    // The id is given without dashes, so equality with guid shows that the constructor parses its
    // text. A null key text leaves the key null, and the link mark is false when the third
    // argument is left out.
    const Dialogs::TicketItem ticket(QStringLiteral("6f9619ff8b86d011b42d00c04fc964ff"), QString(), true);
    EXPECT_EQ(ticket.Id(), guid);
    EXPECT_TRUE(ticket.Key().isNull());
    EXPECT_TRUE(ticket.FromLink());
    EXPECT_FALSE(Dialogs::TicketItem(QString(), QString()).FromLink());
}

} // namespace
