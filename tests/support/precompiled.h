// What nearly every test compiles: parsed once for all of them.
#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
