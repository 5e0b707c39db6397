/*
 * Builds the descriptors and decides when each one counts as valid. Validity nests: a value asks
 * its parameter, the parameter its object and the object its project, so a project without a file
 * name makes the whole chain above it invalid. Resources stand outside that chain and carry a
 * definition of their own. A texture's numbers travel in that definition as a plain list of ints,
 * which SetDetails writes and Detail reads by position, so the two sides must agree on the order.
 */
#include "zeDescriptors.h"

void zeProjectDescriptor::Set(const zeText0& directory, const zeText0& fileName)
{
    m_FileName = fileName;
    m_Directory = directory;
    // No separator is added: "/work/" and "a.prj" give "/work/a.prj", but "/work" would give
    // "/worka.prj".
    m_FullPath = directory + fileName;
    // Each call resets the state, so a caller that wants another state must write it after Set.
    m_State = ZE_PROJECT_NONE;
}

bool zeProjectDescriptor::IsValid() const
{
    // Only the texts are tested; neither the state nor the presence of the file on disk plays a
    // part.
    return m_FileName.Length() > 0 && m_Directory.Length() > 0 && m_FullPath.Length() > 0;
}

zeZobDescriptor::zeZobDescriptor(const zeProjectDescriptor& project,
                                 const zeZobDefinition& definition)
    : m_ZobDefinition(definition), m_ProjectDescriptor(project)
{
}

bool zeZobDescriptor::IsValid() const
{
    // Only -1 means no id, so an object with id 0 passes.
    return m_ProjectDescriptor.IsValid() && m_ZobDefinition.GetType() != ZE_ZOB_UNDEFINED &&
           m_ZobDefinition.GetZelvanId() != -1;
}

zeParameterDescriptor::zeParameterDescriptor(const zeZobDescriptor& zob,
                                             const zeParamDefinition& definition, int valueIndex)
    : m_ValueIndex(valueIndex), m_ParamDefinition(definition), m_ZobDescriptor(zob)
{
}

bool zeParameterDescriptor::IsValid() const
{
    return m_ZobDescriptor.IsValid() && m_ParamDefinition.IsValid();
}

// The value and its definition are not arguments; the caller assigns them afterwards, and IsValid
// depends on that definition.
zeValueDescriptor::zeValueDescriptor(const zeParameterDescriptor& parameter, int paramIndex,
                                     int valueIndex)
    : m_ParamIndex(paramIndex), m_ValueIndex(valueIndex), m_ParameterDescriptor(parameter)
{
}

bool zeValueDescriptor::IsValid() const
{
    return m_ParameterDescriptor.IsValid() && m_ValueDefinition.IsValid();
}

zeApplicationDescriptor::zeApplicationDescriptor(const zeText0& installationPath,
                                                 const zeText0& configurationPath,
                                                 const zeText0& pluginsPath,
                                                 const zeText0& dataPath)
    : m_InstallationPath(installationPath), m_ConfigurationPath(configurationPath),
      m_PluginsPath(pluginsPath), m_DataPath(dataPath)
{
}

bool zeApplicationDescriptor::IsValid() const
{
    // The configuration and data folders may be empty without making the descriptor invalid.
    return m_InstallationPath.Length() > 0 && m_PluginsPath.Length() > 0;
}

zeResourceDefinition::zeResourceDefinition(int type, const zeText0& name, const zeText0& path,
                                           int index, int subtype, const zeText0& dataPath)
    : m_Type(type), m_Name(name), m_Path(path), m_Index(index), m_Subtype(subtype),
      m_DataPath(dataPath)
{
}

// In a new copy the trailing fields start from their initialisers (-1, -1, 0, false, 0), whatever
// the source holds.
zeResourceDescriptor::zeResourceDescriptor(const zeResourceDescriptor& other)
    : zeDescriptor(), m_ResourceDefinition(other.m_ResourceDefinition)
{
}

zeResourceDescriptor& zeResourceDescriptor::operator=(const zeResourceDescriptor& other)
{
    m_ResourceDefinition = other.m_ResourceDefinition;
    return *this;
}

bool zeResourceDescriptor::IsValid() const
{
    return m_ResourceDefinition.m_Type != ZE_RESOURCE_NONE &&
           m_ResourceDefinition.m_Name.Length() > 0;
}

int zeResourceDescriptor::Detail(int i) const
{
    return m_ResourceDefinition.m_Details.Get(i).Int();
}

zeTexParam zeResourceDescriptor::GetTexParam() const
{
    // The positions follow SetDetails, not the order of the fields here: magnification is entry 6,
    // minification 7, target 8.
    zeTexParam param;
    param.target = static_cast<uint32_t>(Detail(8));
    param.internalFormat = static_cast<uint32_t>(Detail(5));
    param.minFilter = static_cast<uint32_t>(Detail(7));
    param.magFilter = static_cast<uint32_t>(Detail(6));
    param.wrapS = static_cast<uint32_t>(Detail(9));
    param.wrapT = static_cast<uint32_t>(Detail(10));
    return param;
}

zeTextureDescriptor::zeTextureDescriptor(const zeText0& name, const zeText0& path, int index,
                                         int subtype, const zeText0& dataPath)
{
    m_ResourceDefinition =
        zeResourceDefinition(ZE_RESOURCE_TEXTURE, name, path, index, subtype, dataPath);
}

void zeTextureDescriptor::SetDetails(int width, int height, int components, int textureId, int glId,
                                     const zeTexParam& param, bool builtFromFile)
{
    zeDatas& details = m_ResourceDefinition.m_Details;
    // Without this a second call would append its entries at 12 to 23, and the getters would go on
    // reading the old ones at 0 to 11.
    details.Empty();
    const int entries[] = {width,
                           height,
                           components,
                           textureId,
                           glId,
                           static_cast<int>(param.internalFormat),
                           static_cast<int>(param.magFilter),
                           static_cast<int>(param.minFilter),
                           static_cast<int>(param.target),
                           static_cast<int>(param.wrapS),
                           static_cast<int>(param.wrapT),
                           builtFromFile ? 1 : 0};
    for (int entry : entries)
        details.Add(zeData(entry));
}

// Nothing fills the details of a sound.
zeSoundDescriptor::zeSoundDescriptor(const zeText0& name, const zeText0& path, int index,
                                     int subtype, const zeText0& dataPath)
{
    m_ResourceDefinition =
        zeResourceDefinition(ZE_RESOURCE_SOUND, name, path, index, subtype, dataPath);
}
