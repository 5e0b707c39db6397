/*
 * Gives objects their typed ports and the links between them. The Init forms that take a type, a
 * type text or a parameter put a new datum behind m_pData, and m_pOwnedData remembers which datum
 * the connector itself has to delete. An inlet shares its datum with the bound parameter and
 * announces new data to it through Update. An outlet keeps a list of connections holding ids and
 * labels copied from an inlet, not a pointer to it, so the inlet's ids must be set before Connect.
 */
#include "objects/zeConnector.h"

#include "config/zeParam.h"
#include "config/zeValue.h"

namespace
{

struct TypeText
{
    const char* text;
    zeDataType type;
};

// The short type texts of connector declarations, matched in this order.
const TypeText kTypeTexts[] = {
    {"NUMBER", ZE_DATA_NUMBER},     {"DOUBLE", ZE_DATA_NUMBER_DOUBLE},
    {"CHAR", ZE_DATA_NUMBER_CHAR},  {"FLOAT", ZE_DATA_NUMBER_FLOAT},
    {"INT", ZE_DATA_NUMBER_INT},    {"LONG", ZE_DATA_NUMBER_LONG},
    {"MIDI", ZE_DATA_NUMBER_MIDI},  {"POINTER", ZE_DATA_POINTER},
    {"DATA", ZE_DATA_POINTER},      {"VECTOR2F", ZE_DATA_VECTOR2F},
    {"VECTOR3F", ZE_DATA_VECTOR3F}, {"VECTOR4F", ZE_DATA_VECTOR4F},
    {"VECTOR2I", ZE_DATA_VECTOR2I}, {"VECTOR3I", ZE_DATA_VECTOR3I},
    {"VECTOR4I", ZE_DATA_VECTOR4I}, {"IMAGE", ZE_DATA_IMAGESAMPLE},
    {"SOUND", ZE_DATA_SOUNDSAMPLE}, {"VIDEO", ZE_DATA_VIDEOSAMPLE},
    {"MESSAGE", ZE_DATA_MESSAGE},   {"MESSAGES", ZE_DATA_MESSAGES},
    {"TEXT", ZE_DATA_TEXT},
};

zeDataType TypeFromText(const zeText0& text)
{
    // The lookup by full name is only the fallback, because a match in the table of short texts
    // wins. "FLOAT" returns ZE_DATA_NUMBER_FLOAT from the table, while "ZE_DATA_NUMBER_FLOAT"
    // equals no short text and gets the result found here.
    zeDataType byName = zeData::TextToType(text);
    for (const TypeText& entry : kTypeTexts)
        if (text == entry.text)
            return entry.type;
    return byName;
}

// The data type that carries a parameter of that type.
zeDataType TypeFromParamType(zeParamType type)
{
    switch (type)
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_PHASE:
        case ZE_PARAM_FUNCTION:
        case ZE_PARAM_TRANSLATEX:
        case ZE_PARAM_TRANSLATEY:
        case ZE_PARAM_TRANSLATEZ:
        case ZE_PARAM_SCALEX:
        case ZE_PARAM_SCALEY:
        case ZE_PARAM_SCALEZ:
        case ZE_PARAM_ROTATEX:
        case ZE_PARAM_ROTATEY:
        case ZE_PARAM_ROTATEZ:
            return ZE_DATA_NUMBER_FLOAT;
        case ZE_PARAM_COLOR:
            return ZE_DATA_VECTOR4F;
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
        case ZE_PARAM_NUM:
            return ZE_DATA_NUMBER_LONG;
        case ZE_PARAM_TEXT:
        case ZE_PARAM_SCRIPT:
            return ZE_DATA_TEXT;
        // Textures, texture folders and videos share one data type, so a port made for one of them
        // has the same type as a port made for another.
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_TEXTUREFOLDER:
        case ZE_PARAM_VIDEO:
            return ZE_DATA_VIDEOSAMPLE;
        case ZE_PARAM_FONT:
            return ZE_DATA_FONT;
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_OBJECT:
            return ZE_DATA_SCENENODE;
        case ZE_PARAM_SOUND:
            return ZE_DATA_SOUNDSAMPLE;
        case ZE_PARAM_COMPOSE:
            return ZE_DATA_MESSAGE;
        // Init with a null parameter also ends here, since it passes ZE_PARAM_UNDEFINED, and so
        // yields a pointer datum.
        case ZE_PARAM_UNDEFINED:
            return ZE_DATA_POINTER;
        default:
            return ZE_DATA_NUMBER;
    }
}

} // namespace

// ---- zeConnector -----------------------------------------------------------------

zeConnector::zeConnector()
    : m_pData(nullptr), m_pParam(nullptr), m_ZelvanId(-1), m_ConnectorId(-1), m_bUpdated(false),
      m_pOwnedData(nullptr), m_bFeedsParam(false)
{
}

zeConnector::~zeConnector()
{
    ReleaseData();
}

bool zeConnector::Init()
{
    return true;
}

bool zeConnector::Finish()
{
    return true;
}

// Deletes the earlier own datum before making the new one, so a pointer taken from GetInternalData
// before this call may no longer be used. m_pParam is left alone; each caller sets it afterwards.
void zeConnector::Setup(const zeText0& label, int id, zeDataType type)
{
    m_ConnectorLabelName = label;
    m_ConnectorId = id;
    ReleaseData();
    m_pOwnedData = new zeData(type);
    m_pData = m_pOwnedData;
}

// Clears m_pData even when it points to a datum that was handed in. That datum is forgotten, not
// deleted, because only m_pOwnedData belongs to the connector.
void zeConnector::ReleaseData()
{
    delete m_pOwnedData;
    m_pOwnedData = nullptr;
    m_pData = nullptr;
}

bool zeConnector::Init(zeText0 label, int id, zeDataType type)
{
    Setup(label, id, type);
    m_pParam = nullptr;
    return true;
}

bool zeConnector::Init(zeText0 label, int id, zeText0 typeText)
{
    Setup(label, id, TypeFromText(typeText));
    m_pParam = nullptr;
    return true;
}

bool zeConnector::Init(zeText0 label, int id, zeData* datum)
{
    m_ConnectorLabelName = label;
    m_ConnectorId = id;
    // Has to come before the assignment below, as it sets m_pData to null. The datum passed in
    // must therefore not be the one this connector made, and it must live as long as the connector
    // uses it.
    ReleaseData();
    m_pData = datum;
    m_pParam = nullptr;
    return true;
}

bool zeConnector::Init(zeText0 label, int id, zeParamType paramType)
{
    Setup(label, id, TypeFromParamType(paramType));
    m_pParam = nullptr;
    return true;
}

// A null parameter is accepted: the connector becomes an unbound port with a pointer datum and the
// result is still true.
bool zeConnector::Init(zeText0 label, int id, zeParam* param)
{
    zeParamType type =
        param != nullptr ? param->GetParamDefinition().GetType() : ZE_PARAM_UNDEFINED;
    Setup(label, id, TypeFromParamType(type));
    m_pParam = param;
    if (m_pData == nullptr || param == nullptr || type != ZE_PARAM_NUM)
        return true;

    // A NUM parameter seeds the datum with its current value.
    const zeValueBase& sub = param->GetValue(-1).GetSubValue(0);
    // The setter follows the type stored in the value, not the type of the datum. A NUM parameter
    // gets a datum created as ZE_DATA_NUMBER_LONG, yet a current value held as float is written
    // with SetFloat. A value of another type leaves the datum as it was created.
    switch (sub.GetType())
    {
        case ZE_VALUE_CHAR:
            m_pData->SetChar(sub.Char());
            break;
        case ZE_VALUE_INT:
            m_pData->SetInt(sub.Int());
            break;
        case ZE_VALUE_FLOAT:
            m_pData->SetFloat(sub.Float());
            break;
        case ZE_VALUE_DOUBLE:
            m_pData->SetDouble(sub.Double());
            break;
        case ZE_VALUE_NUM:
        case ZE_VALUE_LONG:
            m_pData->SetLong(sub.Long());
            break;
        default:
            break;
    }
    return true;
}

const zeText0& zeConnector::GetConnectorLabelName() const
{
    return m_ConnectorLabelName;
}

void zeConnector::SetType(zeDataType type)
{
    if (m_pData == nullptr)
    {
        // m_pData can be null while an own datum exists, for instance after SetData(nullptr). That
        // datum is then overwritten in place rather than replaced, so its address stays valid for
        // a parameter that holds it as external datum.
        if (m_pOwnedData == nullptr)
            m_pOwnedData = new zeData(type);
        else
            *m_pOwnedData = zeData(type);
        m_pData = m_pOwnedData;
        return;
    }
    // Works on whatever datum is current. If it was handed in, its owner sees the changed type as
    // well.
    m_pData->SetType(type);
}

zeDataType zeConnector::GetType() const
{
    return m_pData != nullptr ? m_pData->Type() : ZE_DATA_UNDEFINED;
}

void zeConnector::SetData(zeData* datum)
{
    // The datum the connector made stays with it until it goes: a parameter
    // may still refer to it as its external datum.
    m_pData = datum;
}

// The order matters: the new datum is made, the parameter is moved to it, and only then is the old
// one deleted, so the parameter never points to a deleted datum. The comparison with old leaves a
// parameter alone when its external datum came from elsewhere.
void zeConnector::NewData()
{
    zeData* old = m_pOwnedData;
    m_pOwnedData = new zeData();
    m_pData = m_pOwnedData;
    // A parameter fed by this connector follows it to the new datum.
    if (old != nullptr && m_pParam != nullptr && m_pParam->GetExternData() == old)
        m_pParam->SetExternData(m_pData);
    delete old;
}

// On an empty list the first call starts a message and the second adds to that same message. After
// AddMessage, further data go to the message just added, since the last one is the one extended.
void zeConnector::AddData(const zeData& datum)
{
    if (m_Messages.Count() > 0)
    {
        m_Messages.GetRef(static_cast<int>(m_Messages.Count()) - 1).Add(datum);
        return;
    }
    zeDatas message;
    message.Add(datum);
    AddMessage(message);
}

void zeConnector::AddMessage(const zeDatas& message)
{
    m_Messages.Add(message);
}

void zeConnector::Update(bool flag)
{
    m_bUpdated = flag;
    if (m_pParam != nullptr && m_bFeedsParam)
        m_pParam->Update();
}

// ---- zeInlet ---------------------------------------------------------------------

zeInlet::zeInlet()
{
    m_bFeedsParam = true;
}

zeInlet::~zeInlet() {}

bool zeInlet::Init(zeText0 label, int id, zeParam* param)
{
    bool result = zeConnector::Init(label, id, param);
    // Must follow the base Init, which creates the datum handed over here.
    if (m_pParam != nullptr)
        m_pParam->SetExternData(m_pData);
    return result;
}

// ---- zeConnection ----------------------------------------------------------------

zeConnection::zeConnection() : m_DestinationZelvanId(-1), m_DestinationConnectorId(-1) {}

zeConnection::zeConnection(zeText0 destinationObjectLabel, zeText0 destinationConnectorLabel,
                           int destinationObjectId, int destinationConnectorId)
    : m_DestinationZelvanLabelName(destinationObjectLabel),
      m_DestinationZelvanId(destinationObjectId),
      m_DestinationConnectorLabelName(destinationConnectorLabel),
      m_DestinationConnectorId(destinationConnectorId)
{
}

zeConnection::~zeConnection() {}

// ---- zeOutlet --------------------------------------------------------------------

zeOutlet::zeOutlet() {}

zeOutlet::~zeOutlet()
{
    // Within a destructor this call runs zeOutlet's own Finish. Calling Finish earlier does no
    // harm, as the list is then already empty.
    Finish();
}

bool zeOutlet::Finish()
{
    for (unsigned i = 0; i < m_Connections.Count(); i++)
        delete m_Connections.Get(static_cast<int>(i));
    m_Connections.Empty();
    return true;
}

// Two inlets count as the same when both ids agree; labels are not compared. Connecting object 7,
// connector 2 twice adds one connection and returns false the second time. Ids changed on the
// inlet later do not reach the stored connection.
bool zeOutlet::Connect(zeInlet* inlet)
{
    if (inlet == nullptr)
        return false;
    for (unsigned i = 0; i < m_Connections.Count(); i++)
    {
        zeConnection* c = m_Connections.Get(static_cast<int>(i));
        if (c != nullptr && c->GetDestinationZelvanId() == inlet->GetZelvanId() &&
            c->GetDestinationConnectorId() == inlet->GetConnectorId())
            return false;
    }
    m_Connections.Add(new zeConnection(inlet->GetZelvanLabelName(), inlet->GetConnectorLabelName(),
                                       inlet->GetZelvanId(), inlet->GetConnectorId()));
    return true;
}

bool zeOutlet::Disconnect(zeInlet* inlet)
{
    if (inlet == nullptr)
        return false;
    for (unsigned i = 0; i < m_Connections.Count(); i++)
    {
        zeConnection* c = m_Connections.Get(static_cast<int>(i));
        if (c != nullptr && c->GetDestinationZelvanId() == inlet->GetZelvanId() &&
            c->GetDestinationConnectorId() == inlet->GetConnectorId())
        {
            // Taken off the list before it is deleted, so the list holds no dead pointer.
            // Returning at once also avoids going on with an index that the removal has shifted.
            m_Connections.Remove(static_cast<int>(i));
            delete c;
            return true;
        }
    }
    return false;
}
