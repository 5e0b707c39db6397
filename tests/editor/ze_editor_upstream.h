// A link of the editor's action chain standing above the window under test:
// it hands out an object list and an application descriptor and writes down
// every request, log line and message that reaches it (error messages marked
// "Error: "), and a link that takes every notice and keeps none.
#pragma once

#include <string>
#include <vector>

#include "zeIConductorActions.h"

namespace zetest
{

class Upstream : public zeIConductorActions
{
public:
    zeZobDescriptors GetZobDescriptors() override
    {
        calls.push_back("GetZobDescriptors");
        return zobs;
    }
    zeApplicationDescriptor GetApplicationDescriptor() override { return app; }
    int OpenZob(zeZobDescriptor zob) override { return Note("OpenZob", zob); }
    int EditZob(zeZobDescriptor zob) override { return Note("EditZob", zob); }
    int DuplicateZob(zeZobDescriptor zob) override { return Note("DuplicateZob", zob); }
    int DeleteZob(zeZobDescriptor zob) override { return Note("DeleteZob", zob); }
    int CloseZob(zeZobDescriptor zob) override { return Note("CloseZob", zob); }
    int SaveZob(zeZobDescriptor zob) override { return Note("SaveZob", zob); }
    int MoveZob(zeZobDescriptor zob, int position) override
    {
        return Note("MoveZob " + std::to_string(position), zob);
    }
    int AddChildZob(zeZobDescriptor child, zeZobDescriptor parent) override
    {
        return Note(std::string("AddChildZob ") + (child.IsValid() ? "valid" : "empty"), parent);
    }
    void Log(zeText0 text) override { logs.push_back(static_cast<char*>(text)); }
    void LogError(const zeText0& text) override
    {
        errors.push_back(static_cast<const char*>(text));
    }
    void ShowMessage(zeText0 text) override { messages.push_back(static_cast<char*>(text)); }
    void ErrorMessage(zeText0 text) override
    {
        messages.push_back(std::string("Error: ") + static_cast<char*>(text));
    }

    int Note(const std::string& what, const zeZobDescriptor& zob)
    {
        calls.push_back(what + " " + static_cast<const char*>(zob.m_ZobDefinition.GetLabelName()));
        return answer;
    }

    zeZobDescriptors zobs;
    zeApplicationDescriptor app;
    int answer = 1;
    std::vector<std::string> calls;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
    std::vector<std::string> messages;
};

// Where the editor's notices end when no window is there to show them: it
// takes them all and keeps none.
class NoticeSink : public zeIConductorActions
{
public:
    int ProjectUpdated(const zeProjectDescriptor&) override { return 1; }
    int ValueUpdated(zeValueDescriptor) override { return 1; }
    void Log(zeText0) override {}
    void LogError(const zeText0&) override {}
};

inline zeProjectDescriptor ShowProject(const std::string& directory, int state = ZE_PROJECT_OPEN)
{
    zeProjectDescriptor project;
    project.Set(directory.c_str(), "show.zel");
    project.m_State = state;
    return project;
}

// An object of a kind: plug-in, configuration and label names, its id, its
// father's id and its position in the console's list of its kind.
inline zeZobDescriptor Zob(zeZelvanObjectType kind, int id, int father, const char* label,
                           const char* plugin, int position = 0, const char* key = "")
{
    zeZobDefinition definition(plugin, label, kind, label, id, zeZobIndex(-1, position));
    definition.SetZelvanFatherId(father);
    definition.SetKeyName(key);
    return zeZobDescriptor(ShowProject("/shows/"), definition);
}

} // namespace zetest
