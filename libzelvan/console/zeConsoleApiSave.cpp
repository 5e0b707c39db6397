// The remote "save as": the data folder is copied to another folder, the system
// moves to it and every configuration is written there anew, each at the
// same place relative to the data folder that it had in the old one.
#include <filesystem>
#include <string>
#include <system_error>

#include "config/zeTextEscape.h"
#include "console/zeConsole.h"
#include "foundation/zeFile.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace fs = std::filesystem;

namespace
{

std::string Std(const zeText0& text)
{
    std::string s = static_cast<const char*>(text);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// The absolute, normalised form of a path that may not exist yet.
fs::path Normal(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec)
        p = fs::absolute(fs::path(path), ec).lexically_normal();
    return p;
}

// Whether `inner` is `outer` or lies below it.
bool Within(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    {
        if (o->empty())
            continue; // a trailing separator
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// A text inside a double-quoted JSON string.
zeText0 JSONQuoted(const zeText0& text)
{
    std::string out;
    for (const char c : std::string(static_cast<const char*>(text)))
    {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            out += ' ';
        else
            out += c;
    }
    return zeText0(out.c_str());
}

// Copies the folder tree into destination (created when missing, filled when
// it exists): files already there are kept, and a single file that cannot be
// copied is logged but does not fail the copy; a folder that cannot be made
// or read does.
bool CopyTree(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
    {
        zeLogError(zeText0("zeConsole::Processing > Save As: no data folder ") +
                   source.string().c_str());
        return false;
    }
    fs::create_directories(destination, ec);
    if (!fs::is_directory(destination, ec))
    {
        zeLogError(zeText0("zeConsole::Processing > Save As: could not create ") +
                   destination.string().c_str());
        return false;
    }
    fs::directory_iterator it(source, ec);
    if (ec)
        return false;
    for (; it != fs::directory_iterator(); it.increment(ec))
    {
        if (ec)
            return false;
        const fs::path target = destination / it->path().filename();
        if (it->is_directory(ec))
        {
            if (!CopyTree(it->path(), target))
                return false;
        }
        else if (fs::exists(target, ec))
            zeLogWarning(zeText0("zeConsole::Processing > Save As: kept ") +
                         target.string().c_str());
        else if (!fs::copy_file(it->path(), target, ec))
            zeLogError(zeText0("zeConsole::Processing > Save As: could not copy ") +
                       it->path().string().c_str());
    }
    return true;
}

} // namespace

int zeConsole::ApiConsoleSaveAs(zeDatas& request)
{
    const zeText0 destination = request.Get(1).ToText();
    zeDataManager* data = m_pResources != nullptr ? m_pResources->GetDataMan() : nullptr;
    const zeText0 datapath = data != nullptr ? data->GetDataPath() : zeText0();
    zeLogMessage("zeConsole::Processing > Save As");
    zeLogMessage(zeText0("zeConsole::Processing > Save As: FROM: ") + datapath +
                 " TO: " + destination);

    auto failed = [&](const zeText0& why)
    {
        zeLogError(zeText0("zeConsole::Processing > Save As failed: ") + why);
        zeDatas* reply = new zeDatas();
        reply->Add(zeData(zeText0("consolesaveas")));
        reply->Add(zeData(zeText0("failed")));
        SendZelvanAPIMessage(reply);
        return -1;
    };

    if (data == nullptr)
        return failed("no data manager");
    if (zeText0(destination).Trim().Length() == 0)
        return failed("no destination");
    const fs::path source = Normal(Std(datapath));
    const fs::path target = Normal(Std(destination));
    if (Within(target, source) || Within(source, target))
        return failed(zeText0("the destination and the data folder ") + datapath +
                      " contain one another");

    if (!CopyTree(source, target))
        return failed(zeText0("could not copy ") + datapath + " to " + destination);

    // Where every configuration lies in the old data folder.
    const zeText0 fullname = zeFile(data->GetConsoleConfigName()).GetFullName();
    zeLogMessage("zeConsole::Processing > Save As OK!!!");
    data->Init(data->GetAppPath(), destination, fullname);
    zeLogMessage(zeText0(" changing path: ") + data->GetDataPath() + " zel file:" + fullname);

    bool saved = true;
    for (int i = 0; i < static_cast<int>(m_ZelvanObjects.Count()); i++)
    {
        zeZelvanObject* object = m_ZelvanObjects.Get(i);
        if (object == nullptr || object->GetConfig().GetName().Length() == 0)
            continue;
        const fs::path file = Normal(Std(object->GetConfig().GetName()));
        fs::path relative = file.filename();
        if (Within(file, source))
            relative = file.lexically_relative(source);
        const zeText0 path = (Std(destination) + "/" + relative.generic_string()).c_str();
        if (object->GetConfig().SaveConfig(path) != 0)
        {
            saved = false;
            zeLogError(zeText0("zeConsole::Processing > Save As could not save ") + path);
        }
    }
    if (!saved)
        return failed("a configuration could not be saved");

    zeDatas* reply = new zeDatas();
    reply->Add(zeData(zeText0("consolesaveas")));
    reply->Add(zeData(zeText0("success")));
    reply->Add(zeData(zeText0("{\"projectfullpath\":\"") + JSONQuoted(destination) + "\"}"));
    SendZelvanAPIMessage(reply);
    return -1;
}
