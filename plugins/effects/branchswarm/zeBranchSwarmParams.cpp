// The branchswarm effect's parameter schema: one table of the 126 parameters
// the effect declares after the eight every effect carries, in declaration
// order, each with its reference number, type, default and options. The
// declaration, the names of the reference numbers and the binding in Init
// are all read from it.
#include "zeEffectBranchSwarm.h"

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "config/zeParamDefinition.h"
#include "config/zeValue.h"

namespace
{

// One typed piece of a default value. Table rows fill their slots from the front, and aggregate
// initialization sets the slots left out to null pointers, which is how DefaultValue finds where
// the list ends.
struct SubValue
{
    // Null marks an unused slot. Presence is judged by the pointer alone, not by the length of the
    // text.
    const char* text;
    // The kind of this one piece, passed to zeValue as it stands. The table uses "FUNCTION", "NUM"
    // and "TXT"; a set text needs a tag beside it, since DefaultValue passes both on without
    // testing the tag.
    const char* type;
};

// One line of the table. It is a plain aggregate filled by position, so reordering the fields
// means reordering the braces of every row. The pointers refer to string literals, which live as
// long as the library is loaded, so nothing here owns or frees memory.
struct ParamRow
{
    // The key by which a parameter is found. ParamName searches for it and GetDefinition hands it
    // on, so a row's place in the table need not equal its number.
    int reference;
    // The name as declared; ParamName returns this same pointer.
    const char* name;
    // The kind of the parameter as a whole, independent of the tags inside its default:
    // left_rep_angle_min is a ZE_PARAM_NUM whose default is tagged "FUNCTION", while maxage has
    // the same parameter type with a "NUM" default.
    zeParamType type;
    // Up to four sub-values; none: no default of its own (the type's
    // standard default).
    SubValue defaults[4];
    // A comma-separated list of choice names for parameters that pick from a set, otherwise an
    // empty string. It reaches the definition as one string, so a comma inside a choice name would
    // read as a separator.
    const char* options;
};

// clang-format off
const ParamRow s_Params[] = {
    {BS_INCREMENTO_MADUREZ, "incremento_madurez", ZE_PARAM_NUM, {{"0.03", "FUNCTION"}}, ""},
    {BS_LEFT_REP_ANGLE_MIN, "left_rep_angle_min", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_LEFT_REP_ANGLE_MAX, "left_rep_angle_max", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_RIGHT_REP_ANGLE_MIN, "right_rep_angle_min", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_RIGHT_REP_ANGLE_MAX, "right_rep_angle_max", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_LEFT_MOV_ANGLE_MIN, "left_mov_angle_min", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_LEFT_MOV_ANGLE_MAX, "left_mov_angle_max", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_RIGHT_MOV_ANGLE_MIN, "right_mov_angle_min", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_RIGHT_MOV_ANGLE_MAX, "right_mov_angle_max", ZE_PARAM_NUM, {{"0.0", "FUNCTION"}}, ""},
    {BS_PARTICLECOLOR, "particlecolor", ZE_PARAM_COLOR, {}, ""},
    {BS_FONT, "font", ZE_PARAM_FONT, {{"Default", "TXT"}, {"0", "NUM"}, {"32.0", "NUM"}}, ""},
    {BS_TEXT, "text", ZE_PARAM_TEXT, {{"Insert text in text parameter", "TXT"}}, ""},
    {BS_ORTHO, "ortho", ZE_PARAM_NUM, {{"0", "NUM"}}, ""},
    {BS_TEXTURE, "texture", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_FOLDERS, "folders", ZE_PARAM_TEXTUREFOLDER, {{"", "TXT"}}, ""},
    {BS_TEXTURE_CODE, "texture_code", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_MEMORY, "texture_memory", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_MEDIUM, "texture_medium", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_ALTITUDE, "texture_altitude", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_VARIABILITY, "texture_variability", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_CONFIDENCE, "texture_confidence", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_MODE, "texture_mode", ZE_PARAM_NUM, {{"0", "NUM"}}, "UNIT,PATCH,MANY,MANY2PATCH,MANYBYORDER"},
    {BS_BLENDING, "blending", ZE_PARAM_BLENDING, {{"0", "NUM"}}, ""},
    {BS_WIDTH, "width", ZE_PARAM_FUNCTION, {{"16", "FUNCTION"}}, ""},
    {BS_HEIGHT, "height", ZE_PARAM_FUNCTION, {{"16", "FUNCTION"}}, ""},
    {BS_MEMORY, "memory", ZE_PARAM_NUM, {{"4", "NUM"}}, ""},
    {BS_CODE, "code", ZE_PARAM_NUM, {{"4", "NUM"}}, ""},
    {BS_SIZEX, "sizex", ZE_PARAM_FUNCTION, {{"10.0", "FUNCTION"}}, ""},
    {BS_SIZEY, "sizey", ZE_PARAM_FUNCTION, {{"10.0", "FUNCTION"}}, ""},
    {BS_SIZEZ, "sizez", ZE_PARAM_FUNCTION, {{"10.0", "FUNCTION"}}, ""},
    {BS_GRAVITY, "gravity", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_VISCOSITY, "viscosity", ZE_PARAM_FUNCTION, {{"0.8", "FUNCTION"}}, ""},
    {BS_MAXAGE, "maxage", ZE_PARAM_NUM, {{"3000", "NUM"}}, ""},
    {BS_EMITIONPERIOD, "emitionperiod", ZE_PARAM_NUM, {{"10", "NUM"}}, ""},
    {BS_EMITIONRATE, "emitionrate", ZE_PARAM_NUM, {{"1", "NUM"}}, ""},
    {BS_DEATHPERIOD, "deathperiod", ZE_PARAM_NUM, {{"1", "NUM"}}, ""},
    {BS_PARTICLESCRIPT, "particlescript", ZE_PARAM_SCRIPT, {}, ""},
    {BS_RANDOMMETHOD, "randommethod", ZE_PARAM_NUM, {{"0", "NUM"}}, "NOISY,COLINEAR,PERPENDICULAR"},
    {BS_CREATIONMETHOD, "creationmethod", ZE_PARAM_NUM, {{"0", "NUM"}}, "LINEAR,PLANAR,VOLUMETRIC,CENTER"},
    {BS_ORIENTATIONMODE, "orientationmode", ZE_PARAM_NUM, {{"0", "NUM"}}, "FIXED,CAMERA,MOTION,ACCELERATION,NORMAL"},
    {BS_FADEIN, "fadein", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_FADEOUT, "fadeout", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_SIZEIN, "sizein", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_SIZEOUT, "sizeout", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_ATTRACTORTYPE, "attractortype", ZE_PARAM_NUM, {{"0", "NUM"}}, "POINT,GRID,SPHERE,TUBE,JET,TRACKER,VERTEX,FIELD"},
    {BS_ATTRACTORMODE, "attractormode", ZE_PARAM_NUM, {{"0", "NUM"}}, "ACCELERATION,STICK,BOUNCE,BREAKS,BRAKE,LINEAR"},
    {BS_ATTRACTORVECTORX, "attractorvectorx", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_ATTRACTORVECTORY, "attractorvectory", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_ATTRACTORVECTORZ, "attractorvectorz", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_EMITTERTYPE, "emittertype", ZE_PARAM_NUM, {{"0", "NUM"}}, "GRID,SPHERE,TUBE,JET,POINT,TRACKER,TRACKER2,SPIRAL,CIRCLE,TREE"},
    {BS_EMITTERVECTORX, "emittervectorx", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_EMITTERVECTORY, "emittervectory", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_EMITTERVECTORZ, "emittervectorz", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMPOSITION, "randomposition", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMPOSITIONX, "randompositionx", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMPOSITIONY, "randompositiony", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMPOSITIONZ, "randompositionz", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMVELOCITY, "randomvelocity", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_RANDOMVELOCITYX, "randomvelocityx", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_RANDOMVELOCITYY, "randomvelocityy", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_RANDOMVELOCITYZ, "randomvelocityz", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_FLOW_MAX_VELOCITY, "flow_max_velocity", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_FLOW_COLUMN_X, "flow_column_x", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_FLOW_COLUMN_Y, "flow_column_y", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_FLOW_COLUMN_VELOCITY, "flow_column_velocity", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_FLOW_COLUMN_ROTATION, "flow_column_rotation", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_RANDOMMOTION, "randommotion", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_RANDOMMOTIONX, "randommotionx", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_RANDOMMOTIONY, "randommotiony", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_RANDOMMOTIONZ, "randommotionz", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEX_PARTICLE, "rotatex_particle", ZE_PARAM_ROTATEX, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEY_PARTICLE, "rotatey_particle", ZE_PARAM_ROTATEY, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEZ_PARTICLE, "rotatez_particle", ZE_PARAM_ROTATEZ, {{"0.0", "FUNCTION"}}, ""},
    {BS_SCALEX_PARTICLE, "scalex_particle", ZE_PARAM_SCALEX, {{"1.0", "FUNCTION"}}, ""},
    {BS_SCALEY_PARTICLE, "scaley_particle", ZE_PARAM_SCALEY, {{"1.0", "FUNCTION"}}, ""},
    {BS_SCALEZ_PARTICLE, "scalez_particle", ZE_PARAM_SCALEZ, {{"1.0", "FUNCTION"}}, ""},
    {BS_TIME_TO_REVELATION, "time_to_revelation", ZE_PARAM_NUM, {{"2000", "NUM"}}, ""},
    {BS_TIME_OF_REVELATION, "time_of_revelation", ZE_PARAM_NUM, {{"3000", "NUM"}}, ""},
    {BS_TIME_TO_RESTORATION, "time_to_restoration", ZE_PARAM_NUM, {{"2000", "NUM"}}, ""},
    {BS_TIME_OF_RESTORATION, "time_of_restoration", ZE_PARAM_NUM, {{"3000", "NUM"}}, ""},
    {BS_DRAWING_FEATURES, "drawing_features", ZE_PARAM_NUM, {{"0", "NUM"}}, ""},
    {BS_TRANSLATEX, "translatex", ZE_PARAM_TRANSLATEX, {{"0.0", "FUNCTION"}}, ""},
    {BS_TRANSLATEY, "translatey", ZE_PARAM_TRANSLATEY, {{"0.0", "FUNCTION"}}, ""},
    {BS_TRANSLATEZ, "translatez", ZE_PARAM_TRANSLATEZ, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEX, "rotatex", ZE_PARAM_ROTATEX, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEY, "rotatey", ZE_PARAM_ROTATEY, {{"0.0", "FUNCTION"}}, ""},
    {BS_ROTATEZ, "rotatez", ZE_PARAM_ROTATEZ, {{"0.0", "FUNCTION"}}, ""},
    {BS_SCALEX, "scalex", ZE_PARAM_SCALEX, {{"1.0", "FUNCTION"}}, ""},
    {BS_SCALEY, "scaley", ZE_PARAM_SCALEY, {{"1.0", "FUNCTION"}}, ""},
    {BS_SCALEZ, "scalez", ZE_PARAM_SCALEZ, {{"1.0", "FUNCTION"}}, ""},
    {BS_EYEX, "eyex", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_EYEY, "eyey", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_EYEZ, "eyez", ZE_PARAM_FUNCTION, {{"10.0", "FUNCTION"}}, ""},
    {BS_VIEWX, "viewx", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_VIEWY, "viewy", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_VIEWZ, "viewz", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_UPVIEWX, "upviewx", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_UPVIEWY, "upviewy", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_UPVIEWZ, "upviewz", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_RANDOM_COLOR_FUNCTION, "random_color_function", ZE_PARAM_NUM, {{"0", "NUM"}}, "NONE,DEGRADE,OSCILLATE,RED,GREEN,BLUE,YELLOW"},
    {BS_PARTICLES_SEPARATION, "particles_separation", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_OPACITY, "texture_opacity", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_OFF_X, "texture_off_x", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_OFF_Y, "texture_off_y", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_SCALE_X, "texture_scale_x", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_SCALE_Y, "texture_scale_y", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_ROTATION, "texture_rotation", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2, "texture_2", ZE_PARAM_TEXTURE, {{"default", "TXT"}}, ""},
    {BS_TEXTURE_2_MODE, "texture_2_mode", ZE_PARAM_NUM, {{"0", "NUM"}}, "UNIT,PATCH,MANY,MANY2PATCH,MANYBYORDER"},
    {BS_TEXTURE_2_OPACITY, "texture_2_opacity", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2_OFF_X, "texture_2_off_x", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2_OFF_Y, "texture_2_off_y", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2_SCALE_X, "texture_2_scale_x", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2_SCALE_Y, "texture_2_scale_y", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_TEXTURE_2_ROTATION, "texture_2_rotation", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_DIFFMAX, "diffmax", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_GEOMETRY_MODE, "geometry_mode", ZE_PARAM_NUM, {{"0", "NUM"}}, "POINT,LINE STRIP,TRIANGLE STRIP,QUADS,FEATHER,TETRA,TREE,CONE,VORONOI,INSTANCE"},
    {BS_GEOMETRY_SHADER_OFF, "geometry_shader_off", ZE_PARAM_NUM, {{"0", "NUM"}}, "FALSE,TRUE"},
    {BS_FEATHER_SEGMENTS, "feather_segments", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_FEATHER_LENGTH, "feather_length", ZE_PARAM_FUNCTION, {{"1.0", "FUNCTION"}}, ""},
    {BS_FEATHER_HEAD, "feather_head", ZE_PARAM_FUNCTION, {{"1", "FUNCTION"}}, ""},
    {BS_FEATHER_DYNAMIC, "feather_dynamic", ZE_PARAM_FUNCTION, {{"0", "FUNCTION"}}, ""},
    {BS_LIGHTMODE, "lightmode", ZE_PARAM_NUM, {{"0", "NUM"}}, ""},
    {BS_LIGHTX, "lightx", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
    {BS_LIGHTY, "lighty", ZE_PARAM_FUNCTION, {{"4.0", "FUNCTION"}}, ""},
    {BS_LIGHTZ, "lightz", ZE_PARAM_FUNCTION, {{"0.0", "FUNCTION"}}, ""},
};
// clang-format on

constexpr int s_OwnParams = static_cast<int>(sizeof(s_Params) / sizeof(s_Params[0]));
// The count comes from the table itself, so adding or removing a row stops the build until this
// number is brought into line.
static_assert(s_OwnParams == 126, "126 own parameters");
// Ties the reference numbers to the table: 8 shared ones plus the 126 rows make 134. Only totals
// are compared. A row that repeats another row's number would still compile, and ParamName would
// then answer with the first of the two.
static_assert(BS_PARAM_COUNT == 134, "134 parameters");

// The eight every effect declares get reference numbers 0 ... 7.
const char* const s_Base[] = {"inlet", "outlet", "script", "alpha",
                              "color", "syncro", "phase",  "guides"};

// Builds the declared default by choosing the zeValue constructor that matches the number of
// filled slots. Slots are tested from the front and the first null text ends the list, so a gap
// would hide whatever follows it. For font, slots 0 to 2 hold "Default", "0" and "32.0" and slot 3
// is null, which gives a value of three pieces.
zeValue DefaultValue(const ParamRow& row)
{
    const SubValue* d = row.defaults;
    // An empty row, as for particlecolor and particlescript, yields a value marked undefined,
    // which keeps "no default of its own" distinct from a default of 0.
    if (d[0].text == nullptr)
        return zeValue("INVALID", ZE_VALUE_UNDEFINED);
    // The case of a plain single default: width has "16" in slot 0 and null in slot 1, so it
    // becomes one "FUNCTION" value.
    if (d[1].text == nullptr)
        return zeValue(d[0].text, d[0].type);
    if (d[2].text == nullptr)
        return zeValue(d[0].text, d[0].type, d[1].text, d[1].type);
    // The font row ends here, with a name and two numbers.
    if (d[3].text == nullptr)
        return zeValue(d[0].text, d[0].type, d[1].text, d[1].type, d[2].text, d[2].type);
    // With all four slots filled there is no null to stop at, and none is looked for: the array
    // has only four elements, so testing a fifth would read past its end.
    return zeValue(d[0].text, d[0].type, d[1].text, d[1].type, d[2].text, d[2].type, d[3].text,
                   d[3].type);
}

} // namespace

// Turns a reference number into its declared name. The shared numbers index s_Base directly, the
// others are searched for in the table. So 3 gives "alpha" and BS_MAXAGE gives "maxage". The
// returned pointer has static lifetime and must not be freed.
const char* zeEffectBranchSwarm::ParamName(int reference)
{
    // The lower bound keeps a negative number from indexing in front of the array, and 8 is the
    // length of s_Base. If a shared parameter were added, this limit, the array and the asserted
    // totals would have to change together.
    if (reference >= 0 && reference < 8)
        return s_Base[reference];
    // A linear search on the stored number, so the result holds even if rows are moved. It visits
    // up to 126 rows, worth remembering before calling it in a tight loop.
    for (const ParamRow& row : s_Params)
        if (row.reference == reference)
            return row.name;
    // An unknown number gives an empty string and not null, so the result can be used as text
    // without a test.
    return "";
}

// Says whether a reference number takes part in the binding. The test works by exclusion: of the
// numbers 0 to 133, nine growth limits and two textures are refused, which leaves 123. A newly
// declared parameter therefore counts as bound unless it is excluded here.
bool zeEffectBranchSwarm::ParamBound(int reference)
{
    // The angle limits of the growth rules (8 ... 16) and the code and memory
    // textures (23, 24) are declared for the filter shaders only.
    if (reference < 0 || reference >= BS_PARAM_COUNT)
        return false;
    // Relies on these nine reference numbers being consecutive. A new number placed between the
    // two ends would be left unbound as well.
    if (reference >= BS_INCREMENTO_MADUREZ && reference <= BS_RIGHT_MOV_ANGLE_MAX)
        return false;
    // Everything still in range passes here except the two textures, including the shared numbers
    // 0 to 7.
    return reference != BS_TEXTURE_CODE && reference != BS_TEXTURE_MEMORY;
}

// Extends the definition built by the base class with this effect's own rows. The base call comes
// first, since it supplies the object to add to as well as the shared parameters. The result is
// the pointer the base returned, so callers should go on with that and not with their argument.
zeConfigDefinition* zeEffectBranchSwarm::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    // Without a definition from the base there is nothing to add to, and the null goes back to the
    // caller, who has to be ready for it.
    if (def == nullptr)
        return def;
    // Rows are added in table order, so moving a row changes the declaration order even though its
    // reference number stays the same. Each default is built afresh from the row's text.
    for (const ParamRow& row : s_Params)
        def->Add(row.name, row.type, row.reference, DefaultValue(row), row.options);
    return def;
}
