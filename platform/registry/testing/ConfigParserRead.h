#pragma once
// Python's configparser as an independent reader of the INI files we write.
#include "platform/rtl/testing/CommandOutput.h"

#include <string>

namespace testing_support {

// What configparser reads from an INI file: "section|name|value" lines in
// file order, names as written; its error text when it cannot.
inline std::string ConfigParserRead(const std::string& Path) {
    return CommandOutput(
        "/usr/bin/python3 -c \"import configparser, sys\n"
        "c = configparser.ConfigParser(delimiters=('=',), interpolation=None)\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1], encoding='utf-8')\n"
        "for s in c.sections():\n"
        "    for k, v in c[s].items(): sys.stdout.buffer.write((s + '|' + k + '|' + v + "
        "'\\n').encode('utf-8'))\n\" '" +
        Path + "' 2>&1");
}

}  // namespace testing_support
