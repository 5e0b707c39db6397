// The default bodies: pass the request on, or answer as nobody performed it.
#include "zeIConductorActions.h"

// Prepares the answers that the data operations give when the chain ends at this object. Each
// handler keeps its own set, and until SetNextActionHandler is called every default body answers
// for itself.
zeIConductorActions::zeIConductorActions() : m_pNextActionHandler(nullptr)
{
    // The full path becomes "dummydummy" and the state -1. As all three texts are filled, the
    // default object below has to fail its validity test through its own type and id.
    m_DefaultProjectDescriptor.Set("dummy", "dummy");

    m_DefaultZobDefinition.SetName("dummy");
    m_DefaultZobDefinition.SetConfigName("dummy");
    m_DefaultZobDefinition.SetLabelName("dummy");
    // Either this id or the undefined type below is enough to make zeZobDescriptor::IsValid answer
    // false.
    m_DefaultZobDefinition.SetZelvanId(-1);
    m_DefaultZobDefinition.SetType(ZE_ZOB_UNDEFINED);
    // The descriptor takes copies, so the project and the definition must be complete before this
    // line; later changes to them would not reach it.
    m_DefaultZobDescriptor = zeZobDescriptor(m_DefaultProjectDescriptor, m_DefaultZobDefinition);

    m_DefaultParamDefinition.SetName("dummy");
    m_DefaultParamDefinition.SetType(ZE_PARAM_UNDEFINED);
    m_DefaultParamDefinition.SetIndex(-1);
    // Only the definition is filled in. The object inside stays as constructed, not the dummy one
    // above, and the value index stays -1.
    m_DefaultParameterDescriptor.m_ParamDefinition = m_DefaultParamDefinition;

    m_DefaultValueDefinition.SetCodeName("dummy");
    m_DefaultValueDefinition.SetAttribute("dummy");
    m_DefaultValueDefinition.SetIndex(-1);
    m_DefaultValueDefinition.SetRange(0.0f, 0.0f);
    m_DefaultValueDefinition.SetType(ZE_VALUE_UNDEFINED);
    m_DefaultValueDescriptor.m_ValueDefinition = m_DefaultValueDefinition;
    m_DefaultValueDescriptor.m_Value = m_DefaultValue;

    // The definition is left as constructed, with type ZE_RESOURCE_NONE, so the descriptor fails
    // IsValid. The default lists are not filled here either.
    m_DefaultResourceDescriptor.m_ResourceDefinition = m_DefaultResourceDefinition;
}

// The next handler is not owned and so not deleted. Whoever links two handlers must keep the next
// one alive, or unlink it, for as long as this one may forward.
zeIConductorActions::~zeIConductorActions() = default;

// A status operation: the next handler's answer, else unhandled.
#define ZE_PASS_STATUS(call)                                                                       \
    return m_pNextActionHandler != nullptr ? m_pNextActionHandler->call                            \
                                           : ZE_CONDUCTOR_STATUS_UNHANDLED
// A data operation: the next handler's answer, else a copy of the default.
#define ZE_PASS_DATA(call, fallback)                                                               \
    return m_pNextActionHandler != nullptr ? m_pNextActionHandler->call : fallback
// An operation without result.
#define ZE_PASS_VOID(call)                                                                         \
    if (m_pNextActionHandler != nullptr)                                                           \
    m_pNextActionHandler->call

int zeIConductorActions::Reserved2()
{
    // The macro is a complete return statement, so nothing placed after it would run. The call is
    // virtual: an override in the next handler answers, otherwise its own default body goes one
    // step further, and the 128 of the last handler comes back through all of them.
    ZE_PASS_STATUS(Reserved2());
}
int zeIConductorActions::FullScreen(bool)
{
    ZE_PASS_STATUS(FullScreen(false));
}
int zeIConductorActions::Reserved4()
{
    ZE_PASS_STATUS(Reserved4());
}
int zeIConductorActions::Reserved5()
{
    ZE_PASS_STATUS(Reserved5());
}
int zeIConductorActions::ConsoleLoop()
{
    ZE_PASS_STATUS(ConsoleLoop());
}
int zeIConductorActions::SetView(int x, int y, int width, int height)
{
    ZE_PASS_STATUS(SetView(x, y, width, height));
}
void zeIConductorActions::ViewSwapBuffers()
{
    // The macro opens an if without braces and the semicolon here ends it, so an else must not
    // follow it.
    ZE_PASS_VOID(ViewSwapBuffers());
}
zeWindowHandle zeIConductorActions::GetHandle()
{
    // A null handle means that no handler supplied a window, so callers have to test for it.
    ZE_PASS_DATA(GetHandle(), nullptr);
}
int zeIConductorActions::FocusOutput()
{
    ZE_PASS_STATUS(FocusOutput());
}
int zeIConductorActions::Play()
{
    ZE_PASS_STATUS(Play());
}
int zeIConductorActions::Stop()
{
    ZE_PASS_STATUS(Stop());
}
int zeIConductorActions::Pause()
{
    ZE_PASS_STATUS(Pause());
}
int zeIConductorActions::SaveSession()
{
    ZE_PASS_STATUS(SaveSession());
}
int zeIConductorActions::Render()
{
    ZE_PASS_STATUS(Render());
}
int zeIConductorActions::Seek(int position)
{
    // The position goes on as it came; any limits are up to the handler that performs the seek.
    ZE_PASS_STATUS(Seek(position));
}
int zeIConductorActions::SaveAll()
{
    ZE_PASS_STATUS(SaveAll());
}
// Forwarding happens only in the default body. An override that also wants the handlers after it
// to act must call this version itself.
int zeIConductorActions::CloseAll()
{
    ZE_PASS_STATUS(CloseAll());
}
int zeIConductorActions::CloseApp()
{
    ZE_PASS_STATUS(CloseApp());
}
zeApplicationDescriptor zeIConductorActions::GetApplicationDescriptor()
{
    ZE_PASS_DATA(GetApplicationDescriptor(), m_DefaultApplicationDescriptor);
}

int zeIConductorActions::NewProject(const zeProjectDescriptor& project)
{
    ZE_PASS_STATUS(NewProject(project));
}
int zeIConductorActions::OpenProject(const zeProjectDescriptor& project)
{
    ZE_PASS_STATUS(OpenProject(project));
}
int zeIConductorActions::CloseProject()
{
    ZE_PASS_STATUS(CloseProject());
}
int zeIConductorActions::SaveProject()
{
    ZE_PASS_STATUS(SaveProject());
}
// Directory and file name stay separate on the way; this step neither joins nor checks them.
int zeIConductorActions::SaveAsProject(zeText0 directory, zeText0 fileName)
{
    ZE_PASS_STATUS(SaveAsProject(directory, fileName));
}
int zeIConductorActions::ProjectUpdated(const zeProjectDescriptor& project)
{
    ZE_PASS_STATUS(ProjectUpdated(project));
}
int zeIConductorActions::SetProject(const zeProjectDescriptor& project)
{
    ZE_PASS_STATUS(SetProject(project));
}
// Hands out a reference where the other descriptor getters return copies. At the end of the chain
// it refers to this object's own member, so it must not be kept longer than the handler lives.
const zeProjectDescriptor& zeIConductorActions::GetProject()
{
    if (m_pNextActionHandler != nullptr)
        return m_pNextActionHandler->GetProject();
    return m_DefaultProjectDescriptor;
}
int zeIConductorActions::ReloadProject()
{
    ZE_PASS_STATUS(ReloadProject());
}
int zeIConductorActions::ExternalOutput()
{
    ZE_PASS_STATUS(ExternalOutput());
}
int zeIConductorActions::ExportProject()
{
    ZE_PASS_STATUS(ExportProject());
}
zeZobDescriptors zeIConductorActions::GetZobDescriptors()
{
    // A list without entries can also mean that nobody answered, not just that the project has no
    // objects.
    ZE_PASS_DATA(GetZobDescriptors(), m_DefaultZobDescriptors);
}
// The argument is copied at each hop, and copying a zeResourceDescriptor carries only its
// definition. A value put in one of the trailing fields therefore does not reach the next handler.
zeResourceDescriptor zeIConductorActions::GetResourceDescriptor(zeResourceDescriptor resource)
{
    ZE_PASS_DATA(GetResourceDescriptor(resource), m_DefaultResourceDescriptor);
}
zeResourceDescriptors zeIConductorActions::GetResourceDescriptors(int resourceType)
{
    ZE_PASS_DATA(GetResourceDescriptors(resourceType), m_DefaultResourceDescriptors);
}

// An answer of 128 means nobody tried the import, while 32 comes from a handler that tried and
// could not read the file.
int zeIConductorActions::ImportZob(zeText0 configFile)
{
    ZE_PASS_STATUS(ImportZob(configFile));
}
// The descriptor is passed by value, so what a handler changes in it stays in its own copy. The
// caller learns only the status and has to ask GetZob for the new data.
int zeIConductorActions::OpenZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(OpenZob(zob));
}
int zeIConductorActions::CloseZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(CloseZob(zob));
}
int zeIConductorActions::ReloadZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(ReloadZob(zob));
}
int zeIConductorActions::NewZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(NewZob(zob));
}
int zeIConductorActions::EditZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(EditZob(zob));
}
int zeIConductorActions::SaveZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(SaveZob(zob));
}
int zeIConductorActions::DeleteZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(DeleteZob(zob));
}
int zeIConductorActions::DuplicateZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(DuplicateZob(zob));
}
int zeIConductorActions::MoveZob(zeZobDescriptor zob, int position)
{
    ZE_PASS_STATUS(MoveZob(zob, position));
}
// The child comes first, then the parent. Both have the same type, so the compiler does not notice
// when they are swapped.
int zeIConductorActions::AddChildZob(zeZobDescriptor child, zeZobDescriptor parent)
{
    ZE_PASS_STATUS(AddChildZob(child, parent));
}
int zeIConductorActions::ZobSelected(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(ZobSelected(zob));
}
// Test the result with IsValid before using it: the default carries the name "dummy" and the id
// -1.
zeZobDescriptor zeIConductorActions::GetZob(zeZobDescriptor zob)
{
    ZE_PASS_DATA(GetZob(zob), m_DefaultZobDescriptor);
}
int zeIConductorActions::SetZob(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(SetZob(zob));
}
// A notification travels like a request, towards the next handler only; handlers earlier in the
// chain hear nothing from this body.
int zeIConductorActions::ZobUpdated(zeZobDescriptor zob)
{
    ZE_PASS_STATUS(ZobUpdated(zob));
}

zeParameterDescriptors zeIConductorActions::GetParameterDescriptors(zeZobDescriptor zob)
{
    ZE_PASS_DATA(GetParameterDescriptors(zob), m_DefaultParameterDescriptors);
}
int zeIConductorActions::NewParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(NewParameter(p));
}
int zeIConductorActions::InsertParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(InsertParameter(p));
}
// Unlike MoveZob this has no position argument, so the descriptor itself must tell the performer
// all it needs.
int zeIConductorActions::MoveParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(MoveParameter(p));
}
int zeIConductorActions::EditParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(EditParameter(p));
}
int zeIConductorActions::SaveParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(SaveParameter(p));
}
int zeIConductorActions::SetParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(SetParameter(p));
}
// When nobody answers, the result is the default and not the descriptor passed in, so the caller
// should keep its own copy.
zeParameterDescriptor zeIConductorActions::GetParameter(zeParameterDescriptor p)
{
    ZE_PASS_DATA(GetParameter(p), m_DefaultParameterDescriptor);
}
int zeIConductorActions::DeleteParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(DeleteParameter(p));
}
int zeIConductorActions::ParameterUpdated(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(ParameterUpdated(p));
}
int zeIConductorActions::ReloadParameter(zeParameterDescriptor p)
{
    ZE_PASS_STATUS(ReloadParameter(p));
}

int zeIConductorActions::NewValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(NewValue(v));
}
int zeIConductorActions::InsertValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(InsertValue(v));
}
int zeIConductorActions::EditValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(EditValue(v));
}
int zeIConductorActions::SaveValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(SaveValue(v));
}
zeValueDescriptor zeIConductorActions::GetValue(zeValueDescriptor v)
{
    // The default has a range from 0 to 0 and both indexes at -1.
    ZE_PASS_DATA(GetValue(v), m_DefaultValueDescriptor);
}
// The descriptor nests its parameter, object and project, so the target needs no further
// arguments.
int zeIConductorActions::SetValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(SetValue(v));
}
int zeIConductorActions::DeleteValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(DeleteValue(v));
}
int zeIConductorActions::ValueUpdated(zeValueDescriptor v)
{
    ZE_PASS_STATUS(ValueUpdated(v));
}
int zeIConductorActions::ReloadValue(zeValueDescriptor v)
{
    ZE_PASS_STATUS(ReloadValue(v));
}
zeValueDescriptors zeIConductorActions::GetValueDescriptors(zeParameterDescriptor p)
{
    ZE_PASS_DATA(GetValueDescriptors(p), m_DefaultValueDescriptors);
}

// The preconfiguration descriptor holds an object of its own besides the first argument. Both go
// on as given, without a check that they name the same object.
int zeIConductorActions::AddPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    ZE_PASS_STATUS(AddPreconfig(zob, preconfig));
}
int zeIConductorActions::DeletePreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    ZE_PASS_STATUS(DeletePreconfig(zob, preconfig));
}
int zeIConductorActions::SavePreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    ZE_PASS_STATUS(SavePreconfig(zob, preconfig));
}
int zeIConductorActions::SetPreconfig(zeZobDescriptor zob, zePreconfigDescriptor preconfig)
{
    ZE_PASS_STATUS(SetPreconfig(zob, preconfig));
}
// Presets belong to the project, which the descriptor carries, so no object is passed.
int zeIConductorActions::AddPreset(zePresetDescriptor preset)
{
    ZE_PASS_STATUS(AddPreset(preset));
}
int zeIConductorActions::DeletePreset(zePresetDescriptor preset)
{
    ZE_PASS_STATUS(DeletePreset(preset));
}
int zeIConductorActions::SavePreset(zePresetDescriptor preset)
{
    ZE_PASS_STATUS(SavePreset(preset));
}
int zeIConductorActions::SetPreset(zePresetDescriptor preset)
{
    ZE_PASS_STATUS(SetPreset(preset));
}

void zeIConductorActions::Log(zeText0 text)
{
    // At the end of the chain the text is dropped without a trace.
    ZE_PASS_VOID(Log(text));
}
// Takes a reference where Log takes a value. An override must repeat the exact parameter type,
// otherwise it hides this method and calls through the interface miss it.
void zeIConductorActions::LogError(const zeText0& text)
{
    ZE_PASS_VOID(LogError(text));
}
void zeIConductorActions::LogWarning(const zeText0& text)
{
    ZE_PASS_VOID(LogWarning(text));
}
void zeIConductorActions::ShowMessage(zeText0 text)
{
    ZE_PASS_VOID(ShowMessage(text));
}
bool zeIConductorActions::ConfirmMessage(zeText0)
{
    // A caller sees the same answer as a refusal, so a step that waits for consent is not taken
    // when nobody could ask the user.
    return false;
}
void zeIConductorActions::AlertMessage(zeText0 text)
{
    ZE_PASS_VOID(AlertMessage(text));
}
// There is no result, so the caller cannot tell whether the message was shown.
void zeIConductorActions::ErrorMessage(zeText0 text)
{
    ZE_PASS_VOID(ErrorMessage(text));
}
