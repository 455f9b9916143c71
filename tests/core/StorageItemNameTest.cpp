#include <gtest/gtest.h>

#include "core/Storage/ItemName.h"
#include "platform/Exception.h"

using namespace Quorvel::BrightmereApp;

TEST(StorageItemNameTest, PlainNamesPassAndEscapesAreRefused) {
    struct Case {
        QString name;
        bool accepted;
        const char* reason; // part of the message when refused
    };
    const Case cases[] = {
        {"picture.jpg", true, nullptr},
        {"OHR.Lake_1920x1080.jpg", true, nullptr},
        {"a..b.jpg", true, nullptr},
        {"..jpg", true, nullptr},
        {" leading blank.jpg", true, nullptr},
        {"Settings.dat", true, nullptr},
        {"", false, "empty"},
        {"   ", false, "blanks"},
        {".", false, "folder itself"},
        {"..", false, "folder itself"},
        {"../secret", false, "separator"},
        {"sub/picture.jpg", false, "separator"},
        {"..\\..\\picture.jpg", false, "separator"},
        {"/etc/passwd", false, "absolute"},
        {"\\\\server\\share", false, "absolute"},
        {"C:\\Windows\\win.ini", false, "absolute"},
        {QString("a") + QChar(u'\0') + "b", false, "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.accepted) {
            EXPECT_NO_THROW(Core::Storage::ValidateItemName(c.name, "fileName"));
            continue;
        }
        try {
            Core::Storage::ValidateItemName(c.name, "fileName");
            ADD_FAILURE() << "accepted";
        } catch (const Platform::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "fileName");
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
    }
}
