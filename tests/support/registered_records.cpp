#include "tests/support/registered_records.h"

#include <gtest/gtest.h>

#include "tests/support/record_bytes.h"

namespace kt {

namespace {

void ExpectClassRecord(const rbhost::Call &call, bool extension, int version) {
    const rbhost::ClassRecord *read = rbhost::FindClass(call.detail, extension);
    ASSERT_NE(read, nullptr);
    RecordBytes record(call.object, HostRecord::ClassDefinition);
    EXPECT_EQ(record.Value(HostField::ClassVersion), static_cast<uint64_t>(version));
    EXPECT_EQ(record.Text(HostField::ClassName), call.detail);
    EXPECT_EQ(record.Value(HostField::ClassDataSize), static_cast<uint64_t>(read->dataSize));
    EXPECT_EQ(record.Value(HostField::ClassDataOffset), extension ? 0u : static_cast<uint64_t>(rbhost::ClassDataOffset()))
        << "0 in the library, the host's for a class; an extension's is not the host's to enter";
    EXPECT_EQ(record.Value(HostField::ClassPropertyCount), read->properties.size());
    EXPECT_EQ(record.Value(HostField::ClassMethodCount), read->methods.size());
    EXPECT_EQ(record.Address(HostField::ClassProperties) == nullptr, read->properties.empty());
    EXPECT_EQ(record.Address(HostField::ClassMethods) == nullptr, read->methods.empty());
    EXPECT_EQ(record.NonzeroWords(), "");
    for (size_t i = 0; i < read->properties.size(); ++i) {
        const rbhost::Property &p = read->properties[i];
        RecordBytes property = record.Element(HostField::ClassProperties, HostRecord::PropertyDefinition, static_cast<int>(i));
        EXPECT_EQ(property.Text(HostField::PropertyName), p.name);
        EXPECT_EQ(property.Text(HostField::PropertyType), p.type);
        EXPECT_EQ(property.Address(HostField::PropertyGetter), p.getter) << p.name;
        EXPECT_EQ(property.Address(HostField::PropertySetter), p.setter) << p.name;
        EXPECT_EQ(property.NonzeroWords(), "") << p.name;
    }
    for (size_t i = 0; i < read->methods.size(); ++i)
        ExpectMethod(record.Element(HostField::ClassMethods, HostRecord::MethodDefinition, static_cast<int>(i)), read->methods[i].declaration,
                     read->methods[i].routine);
}

}  // namespace

void ExpectRecordsAsRegistered(const std::vector<rbhost::Call> &log, int version) {
    size_t globals = 0;
    for (const rbhost::Call &call : log) {
        SCOPED_TRACE(call.service + " " + call.detail);
        if (call.service == "PluginRegisterMethod") {
            ASSERT_LT(globals, rbhost::GlobalMethods().size());
            const rbhost::Method &method = rbhost::GlobalMethods()[globals++];
            EXPECT_EQ(method.declaration, call.detail);
            ExpectMethod(RecordBytes(call.object, HostRecord::MethodDefinition), call.detail, method.routine);
        } else if (call.service == "PluginRegisterClass" || call.service == "PluginRegisterClassExtension") {
            ExpectClassRecord(call, call.service == "PluginRegisterClassExtension", version);
        }
    }
    EXPECT_EQ(globals, rbhost::GlobalMethods().size());
}

}  // namespace kt
