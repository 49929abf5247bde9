// What the operator is told of a failed statement, for the failures a venue meets.
#include "db/FailureText.h"

#include <gtest/gtest.h>

using namespace lanxi;

namespace {

// One failure as the driver reports it, with the whole message expected for it. The table fills it
// with designated initializers, which C++ takes only in declaration order, so a new field has to
// go to the same place in both.
struct FailureCase {
    const char* name;
    Engine engine;
    // An empty text stands for a failure that came without words; the expected message then has no
    // detail line in brackets.
    const char* text;
    // PostgreSQL gives a five-character SQLSTATE and SQLite a decimal result code. It is empty
    // where the driver gave none, as in ServerClosed.
    const char* code;
    // Compared whole, so the line break and the full-width brackets around the driver's text count
    // too.
    const char* told;
};

class Told : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Told, InChineseWithTheDriversTextAsDetail) {
    const FailureCase& c = GetParam();
    ConnectionSettings s;
    s.engine = c.engine;
    // The path holds Chinese characters and a parent folder, because DiskFull, CannotOpen and
    // ReadOnly name both the file and /srv/岚汐/data. The server cases get it as well and must not
    // mention it.
    s.sqlitePath = QStringLiteral("/srv/岚汐/data/zy.qvd");
    s.database = QStringLiteral("lanxi");
    EXPECT_EQ(failureText(s, QString::fromUtf8(c.text), QString::fromUtf8(c.code)).toStdString(),
              std::string(c.told));
}

// The engine decides as much as the text: with text and code both empty, PostgreSQL reports a lost
// connection and SQLite says that no error text was given. SQLite's 4874 is an extended code, 19 *
// 256 + 10, whose low byte 10 is the plain I/O error. ServerOtherKept and FileOtherKept show that
// a failure without a Chinese wording of its own passes through unchanged. The names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Told,
    ::testing::Values(
        FailureCase{.name = "ServerGoneWithoutText",
                    .engine = Engine::PostgreSQL,
                    .text = "",
                    .code = "",
                    .told = "与数据库服务器的连接已中断，正在恢复连接，请稍后再试。"},
        FailureCase{.name = "ServerClosed",
                    .engine = Engine::PostgreSQL,
                    .text = "server closed the connection unexpectedly",
                    .code = "",
                    .told = "与数据库服务器的连接已中断，正在恢复连接，请稍后再试。\n"
                            "（详细信息：server closed the connection unexpectedly）"},
        FailureCase{.name = "AdminShutdown",
                    .engine = Engine::PostgreSQL,
                    .text = "terminating connection due to administrator command",
                    .code = "57P01",
                    .told = "与数据库服务器的连接已中断，正在恢复连接，请稍后再试。\n"
                            "（详细信息：terminating connection due to administrator command）"},
        FailureCase{.name = "ServerStarting",
                    .engine = Engine::PostgreSQL,
                    .text = "FATAL:  the database system is starting up",
                    .code = "57P03",
                    .told = "与数据库服务器的连接已中断，正在恢复连接，请稍后再试。\n"
                            "（详细信息：FATAL:  the database system is starting up）"},
        FailureCase{.name = "ServerOtherKept",
                    .engine = Engine::PostgreSQL,
                    .text = "duplicate key value violates unique constraint",
                    .code = "23505",
                    .told = "duplicate key value violates unique constraint"},
        FailureCase{
            .name = "DiskFull",
            .engine = Engine::SQLite,
            .text = "database or disk is full",
            .code = "13",
            .told = "磁盘空间不足，无法写入 /srv/岚汐/data/zy.qvd，请清理磁盘 /srv/岚汐/data "
                    "后再试。\n（详细信息：database or disk is full）"},
        FailureCase{.name = "CannotOpen",
                    .engine = Engine::SQLite,
                    .text = "unable to open database file",
                    .code = "14",
                    .told = "无法打开 /srv/岚汐/data/zy.qvd，请检查文件夹 /srv/岚汐/data 是否存在、"
                            "是否可以读写。\n（详细信息：unable to open database file）"},
        FailureCase{
            .name = "ReadOnly",
            .engine = Engine::SQLite,
            .text = "attempt to write a readonly database",
            .code = "8",
            .told = "/srv/岚汐/data/zy.qvd 不能写入（文件或文件夹 /srv/岚汐/data 是只读的），"
                    "请检查其权限。\n（详细信息：attempt to write a readonly database）"},
        FailureCase{.name = "DiskError",
                    .engine = Engine::SQLite,
                    .text = "disk I/O error",
                    .code = "4874",
                    .told = "读写 /srv/岚汐/data/zy.qvd 时磁盘出错，请检查该文件所在的磁盘。\n"
                            "（详细信息：disk I/O error）"},
        FailureCase{.name = "FileOtherKept",
                    .engine = Engine::SQLite,
                    .text = "no such table: 操作人员",
                    .code = "1",
                    .told = "no such table: 操作人员"},
        FailureCase{.name = "FileNoText",
                    .engine = Engine::SQLite,
                    .text = "",
                    .code = "",
                    .told = "数据库操作失败，没有得到错误信息。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
