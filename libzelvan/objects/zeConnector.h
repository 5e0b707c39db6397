// The typed data ports of objects. A connector (zeConnector) is a named,
// numbered port holding a datum of its own or bound to one of its object's
// parameters, with an updated flag and a list of data messages. Inlets
// (zeInlet) receive data; outlets (zeOutlet) send it along their connections
// (zeConnection), each naming a destination object and one of its inlets by
// label and, once the console resolved them, by id.
//
// Type texts of Init(label, id, typeText): "NUMBER", "DOUBLE", "CHAR",
// "FLOAT", "INT", "LONG", "MIDI", "POINTER", "DATA", "VECTOR2F", "VECTOR3F",
// "VECTOR4F", "VECTOR2I", "VECTOR3I", "VECTOR4I", "IMAGE", "SOUND", "VIDEO",
// "MESSAGE", "MESSAGES", "TEXT" (case matters), and every full data-type name
// such as "ZE_DATA_NUMBER_FLOAT"; any other text gives an undefined datum.
//
// Ownership: a datum made by Init or NewData belongs to the connector; one
// handed in by Init(label, id, zeData*) or SetData does not. An outlet owns
// its connections.
#ifndef ZE_OBJECTS_ZECONNECTOR_H
#define ZE_OBJECTS_ZECONNECTOR_H

#include <cstdint>

#include "config/zeData.h"
#include "config/zeParam.h"
#include "config/zeParamDefinition.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeParam;

class zeConnector : public zeAbstract
{
public:
    zeConnector();
    // Deletes the datum the connector made itself (never one handed in).
    virtual ~zeConnector();

    zeConnector(const zeConnector&) = delete;
    zeConnector& operator=(const zeConnector&) = delete;

    bool Init() override;
    bool Finish() override;
    // Each Init sets the label and the id; all but the parameter form create
    // a datum of the connector's own and unbind any parameter.
    virtual bool Init(zeText0 label, int id, zeDataType type);
    virtual bool Init(zeText0 label, int id, zeText0 typeText);
    // Uses the datum as it is (not copied, not owned).
    virtual bool Init(zeText0 label, int id, zeData* datum);
    // Binds the connector to the parameter: a datum of the parameter's data
    // type, seeded from the current value for a NUM parameter.
    virtual bool Init(zeText0 label, int id, zeParam* param);
    virtual bool Init(zeText0 label, int id, zeParamType paramType);
    virtual const zeText0& GetConnectorLabelName() const;

    int GetZelvanId() const { return m_ZelvanId; }
    void SetZelvanId(int id) { m_ZelvanId = id; }
    zeText0 GetZelvanLabelName() const { return m_ZelvanLabelName; }
    void SetZelvanLabelName(zeText0 label) { m_ZelvanLabelName = label; }
    int GetConnectorId() const { return m_ConnectorId; }

    // Sets the type of the datum, creating one of that type when there is
    // none.
    void SetType(zeDataType type);
    // The type of the connector's own datum (a bound parameter is not
    // consulted); ZE_DATA_UNDEFINED when there is none.
    zeDataType GetType() const;
    // Replaces the datum pointer; the previous datum is not deleted.
    void SetData(zeData* datum);
    // The bound parameter's current datum, else the own datum, else null.
    zeData* GetData() { return m_pParam != nullptr ? &m_pParam->GetData() : m_pData; }
    // The own datum even when a parameter is bound (null when none).
    zeData* GetInternalData() { return m_pData; }
    // Replaces the own datum by a new empty one; the datum the connector made
    // before is deleted (one handed in is not). A parameter that took the old
    // datum as its external datum takes the new one.
    void NewData();

    // Appends a copy of the datum to the last message (starting a message
    // when there is none).
    void AddData(const zeData& datum);
    // Appends a copy of the list as a new message.
    void AddMessage(const zeDatas& message);
    zeDataMessages& GetMessages() { return m_Messages; }

    bool Updated() const { return m_bUpdated; }
    // Stores the flag. An inlet bound to a parameter also marks the
    // parameter's external datum (its own datum) fresh, whatever the flag; an
    // outlet never touches the parameter it carries.
    void Update(bool flag);
    bool IsParameterDependent() const { return m_pParam != nullptr; }
    zeParam* GetParam() const { return m_pParam; }

protected:
    // Sets label and id and puts a new datum of the type in place.
    void Setup(const zeText0& label, int id, zeDataType type);
    // Deletes the datum the connector made.
    void ReleaseData();

    zeData* m_pData;
    zeDataMessages m_Messages;
    zeParam* m_pParam;
    int32_t m_ZelvanId;
    zeText0 m_ZelvanLabelName;
    int32_t m_ConnectorId;
    zeText0 m_ConnectorLabelName;
    bool m_bUpdated;
    // The datum the connector made itself (deleted by it); m_pData unless
    // SetData or Init(label, id, zeData*) put another in its place.
    zeData* m_pOwnedData;
    // Whether Update marks the bound parameter's external datum fresh (an
    // inlet's own datum is that external datum).
    bool m_bFeedsParam;
};

class zeInlet : public zeConnector
{
public:
    zeInlet();
    virtual ~zeInlet();

    using zeConnector::Init;
    // Binds as the connector does, then hands the own datum to the parameter
    // as its external datum: data copied into the inlet and flagged with
    // Update(true) then override the parameter's value.
    bool Init(zeText0 label, int id, zeParam* param) override;
};

class zeConnection : public zeAbstract
{
public:
    // Empty labels, ids -1.
    zeConnection();
    zeConnection(zeText0 destinationObjectLabel, zeText0 destinationConnectorLabel,
                 int destinationObjectId, int destinationConnectorId);
    virtual ~zeConnection();

    int GetDestinationZelvanId() const { return m_DestinationZelvanId; }
    zeText0 GetDestinationZelvanLabelName() const { return m_DestinationZelvanLabelName; }
    int GetDestinationConnectorId() const { return m_DestinationConnectorId; }
    zeText0 GetDestinationConnectorLabelName() const { return m_DestinationConnectorLabelName; }
    void SetDestinationZelvanId(int id) { m_DestinationZelvanId = id; }
    void SetDestinationZelvanLabelName(zeText0 label) { m_DestinationZelvanLabelName = label; }
    void SetDestinationConnectorId(int id) { m_DestinationConnectorId = id; }
    void SetDestinationConnectorLabelName(zeText0 label)
    {
        m_DestinationConnectorLabelName = label;
    }

protected:
    zeText0 m_DestinationZelvanLabelName;
    int32_t m_DestinationZelvanId;
    zeText0 m_DestinationConnectorLabelName;
    int32_t m_DestinationConnectorId;
};

class zeOutlet : public zeConnector
{
public:
    zeOutlet();
    // Deletes the connections still listed.
    virtual ~zeOutlet();

    // Deletes every connection and empties the list.
    bool Finish() override;
    // False when a connection to the inlet's object id and connector id
    // exists already; else appends one.
    virtual bool Connect(zeInlet* inlet);
    // Removes the first connection to the inlet's object id and connector id;
    // false when there is none.
    virtual bool Disconnect(zeInlet* inlet);

    zeConnections& GetConnections() { return m_Connections; }

protected:
    zeConnections m_Connections;
};

#endif
