// The descriptors: small value types with which the editor's windows, its
// core and its console name what they act on (a project, an object, a
// parameter, a value, a resource, a preset, a preconfiguration, the editor's
// own environment). A descriptor never points into the running project; it is
// copied at every hop and tells a real answer from a default one by IsValid.
#ifndef ZE_EDITOR_ZEDESCRIPTORS_H
#define ZE_EDITOR_ZEDESCRIPTORS_H

#include <cstdint>

#include "config/zeData.h"
#include "config/zeParamDefinition.h"
#include "config/zePreConfig.h"
#include "config/zeValue.h"
#include "console/zeConsole.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"
#include "render/zeTexParam.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffectState.h"
#include "resources/zeResource.h"

// Project state codes, written by the editor's console into its project
// descriptor and copied into every descriptor it hands out.
enum zeProjectState : int32_t
{
    ZE_PROJECT_NONE = -1,
    ZE_PROJECT_OPEN = 0,
    ZE_PROJECT_CLOSED = 1,
    ZE_PROJECT_OPENING = 2,
    ZE_PROJECT_CLOSING = 3
};

class zeDescriptor
{
public:
    virtual ~zeDescriptor() = default;
    virtual bool IsValid() const = 0;
};

class zeProjectDescriptor : public zeDescriptor
{
public:
    zeProjectDescriptor() = default;
    zeProjectDescriptor(const zeProjectDescriptor&) = default;
    zeProjectDescriptor& operator=(const zeProjectDescriptor&) = default;

    // Directory and file name; the full path is the two joined as they are
    // (the directory ends with a separator); state -1.
    void Set(const zeText0& directory, const zeText0& fileName);
    // File name, directory and full path all set.
    bool IsValid() const override;

    zeText0 m_FileName;
    zeText0 m_Directory;
    zeText0 m_FullPath;
    int32_t m_State = ZE_PROJECT_NONE;
};

class zeZobDescriptor : public zeDescriptor
{
public:
    zeZobDescriptor() = default;
    zeZobDescriptor(const zeProjectDescriptor& project, const zeZobDefinition& definition);
    zeZobDescriptor(const zeZobDescriptor&) = default;
    zeZobDescriptor& operator=(const zeZobDescriptor&) = default;

    // A valid project, a type and an object id.
    bool IsValid() const override;

    zeZobDefinition m_ZobDefinition;
    zeProjectDescriptor m_ProjectDescriptor;
    zeZobState m_ZobState;
    zeEffectState m_EffectState;
    // The project tree's item for the object (wide enough for a pointer).
    intptr_t m_TreeItem = 0;
};

class zeParameterDescriptor : public zeDescriptor
{
public:
    zeParameterDescriptor() = default;
    zeParameterDescriptor(const zeZobDescriptor& zob, const zeParamDefinition& definition,
                          int valueIndex);
    zeParameterDescriptor(const zeParameterDescriptor&) = default;
    zeParameterDescriptor& operator=(const zeParameterDescriptor&) = default;

    // A valid object and a parameter type.
    bool IsValid() const override;

    int32_t m_ValueIndex = -1;
    zeParamDefinition m_ParamDefinition;
    zeZobDescriptor m_ZobDescriptor;
};

class zeValueDescriptor : public zeDescriptor
{
public:
    zeValueDescriptor() = default;
    zeValueDescriptor(const zeParameterDescriptor& parameter, int paramIndex, int valueIndex);
    zeValueDescriptor(const zeValueDescriptor&) = default;
    zeValueDescriptor& operator=(const zeValueDescriptor&) = default;

    // A valid parameter and a value type.
    bool IsValid() const override;

    zeValueDefinition m_ValueDefinition;
    int32_t m_ParamIndex = -1;
    int32_t m_ValueIndex = -1;
    zeValue m_Value;
    zeParameterDescriptor m_ParameterDescriptor;
};

class zePresetDescriptor : public zeDescriptor
{
public:
    bool IsValid() const override { return m_ProjectDescriptor.IsValid(); }

    zeProjectDescriptor m_ProjectDescriptor;
    zePresetParams m_PresetParams;
};

class zePreconfigDescriptor : public zeDescriptor
{
public:
    bool IsValid() const override { return m_ZobDescriptor.IsValid(); }

    zePreconfigIndexes m_PreconfigIndexes;
    zeZobDescriptor m_ZobDescriptor;
};

class zeApplicationDescriptor : public zeDescriptor
{
public:
    zeApplicationDescriptor() = default;
    zeApplicationDescriptor(const zeText0& installationPath, const zeText0& configurationPath,
                            const zeText0& pluginsPath, const zeText0& dataPath);
    zeApplicationDescriptor(const zeApplicationDescriptor&) = default;
    zeApplicationDescriptor& operator=(const zeApplicationDescriptor&) = default;

    // Installation and plug-ins folders set.
    bool IsValid() const override;

    zePluginDefinitions m_PluginDefinitions;
    zeText0 m_InstallationPath;
    zeText0 m_ConfigurationPath;
    zeText0 m_PluginsPath;
    zeText0 m_DataPath;
};

class zeResourceDefinition
{
public:
    zeResourceDefinition() = default;
    zeResourceDefinition(int type, const zeText0& name, const zeText0& path, int index, int subtype,
                         const zeText0& dataPath);
    zeResourceDefinition(const zeResourceDefinition&) = default;
    zeResourceDefinition& operator=(const zeResourceDefinition&) = default;
    virtual ~zeResourceDefinition() = default;

    int32_t m_Type = ZE_RESOURCE_NONE;
    zeText0 m_Name;
    zeText0 m_Path;
    int32_t m_Index = 0;
    int32_t m_Subtype = 0;
    zeText0 m_DataPath;
    zeDatas m_Details;
};

// A resource; copies and assignments carry the definition (with its details)
// only, the five trailing fields keep their own values.
class zeResourceDescriptor : public zeDescriptor
{
public:
    zeResourceDescriptor() = default;
    zeResourceDescriptor(const zeResourceDescriptor& other);
    zeResourceDescriptor& operator=(const zeResourceDescriptor& other);

    // A resource type and a name.
    bool IsValid() const override;

    // Texture details (entries of m_Details; missing entries read 0).
    zeTexParam GetTexParam() const;
    int GetWidth() const { return Detail(0); }
    int GetHeight() const { return Detail(1); }
    int GetComponents() const { return Detail(2); }
    int GetTextureId() const { return Detail(3); }
    int GetGLId() const { return Detail(4); }
    bool IsBuiltFromFile() const { return Detail(11) > 0; }

    zeResourceDefinition m_ResourceDefinition;
    int32_t m_Reserved0 = -1;
    int32_t m_Reserved1 = -1;
    int32_t m_Reserved2 = 0;
    bool m_bReserved3 = false;
    int32_t m_Reserved4 = 0;

protected:
    int Detail(int i) const;
};

class zeTextureDescriptor : public zeResourceDescriptor
{
public:
    zeTextureDescriptor() = default;
    zeTextureDescriptor(const zeText0& name, const zeText0& path, int index, int subtype,
                        const zeText0& dataPath);

    // Twelve entries: width, height, components, texture id, GL id, internal
    // format, magnification and minification filters, target, wrap S and T,
    // built from a file (1 or 0).
    void SetDetails(int width, int height, int components, int textureId, int glId,
                    const zeTexParam& param, bool builtFromFile);
};

class zeSoundDescriptor : public zeResourceDescriptor
{
public:
    zeSoundDescriptor() = default;
    zeSoundDescriptor(const zeText0& name, const zeText0& path, int index, int subtype,
                      const zeText0& dataPath);
};

class ze3dModelDescriptor : public zeResourceDescriptor
{
};

class zeShaderDescriptor : public zeResourceDescriptor
{
};

ZE_ARRAY(zeZobDescriptors, zeZobDescriptor);
ZE_ARRAY(zeParameterDescriptors, zeParameterDescriptor);
ZE_ARRAY(zeValueDescriptors, zeValueDescriptor);
ZE_ARRAY(zeResourceDescriptors, zeResourceDescriptor);

#endif
