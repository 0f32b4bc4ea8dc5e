#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/ByteFiles.h"

using testsupport::ModeOf;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Runs the built tool as an administrator would, in a temp folder that also stands in for the
// machine's shared folders, so that no test reaches the real ones.
struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // The lines of stderr, each of which must end with LF.
    QList<QByteArray> ErrLines() const;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override;

    ToolResult Run(const QStringList& args) const;
    // The same as another user, given by id (the caller is root).
    ToolResult RunAs(unsigned uid, const QStringList& args) const;

    static QString Fixture(const QString& name);
    QString TempPath(const QString& name) const;

    QTemporaryDir m_temp;
};

// A usage error or an unreadable input: exit 2, nothing on stdout, exactly one line on stderr.
void ExpectRefused(const ToolResult& result);
