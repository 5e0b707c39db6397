// The names of the script methods every particle effect offers, in the
// order the effect registers them (the first as its base function): a
// script written against one particle effect finds the same names on
// another. An effect with more methods registers its own after these.
#ifndef ZE_PLUGINS_ZEPARTICLESCRIPTMETHODS_H
#define ZE_PLUGINS_ZEPARTICLESCRIPTMETHODS_H

constexpr int ZE_PARTICLE_SCRIPT_METHODS = 25;

inline constexpr const char* const zeParticleScriptMethods[ZE_PARTICLE_SCRIPT_METHODS] = {
    "GetDelta",
    "GetParticleCount",
    "GetParticle",
    "GetParticlePosition",
    "GetParticleSize",
    "GetParticleScale",
    "GetParticleVelocity",
    "GetParticleRotation",
    "GetParticleGraphics",
    "GetParticleOpacity",
    "GetParticleColor",
    "UpdateParticle",
    "UpdateParticlePosition",
    "UpdateParticleSize",
    "UpdateParticleScale",
    "UpdateParticleVelocity",
    "UpdateParticleRotation",
    "UpdateParticleGraphics",
    "UpdateParticleOpacity",
    "UpdateParticleColor",
    "UpdateForce",
    "Shot",
    "ReInit",
    "DrawPoint",
    "GetParticleIntersection",
};

#endif
