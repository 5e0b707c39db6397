// Arc-ball rotation: two pointer positions in a window, mapped onto a virtual
// unit sphere, give the rotation that turns the first into the second.
#pragma once

// A position in window pixels: x to the right, y downward from the top-left corner.
struct Tuple2f_t
{
    float x;
    float y;
};

struct Tuple3f_t
{
    float x;
    float y;
    float z;
};

// A rotation quaternion with its vector part first and its scalar part w last.
struct Tuple4f_t
{
    float x;
    float y;
    float z;
    float w;
};

class ArcBall_t
{
public:
    ArcBall_t();
    ArcBall_t(float width, float height);

    // Sets the window size in pixels. A size of one pixel or less (or one that is
    // not a number) has no extent to map: its factor becomes 0, so every position
    // maps to the left (or upper) rim on that axis.
    void setBounds(float width, float height);

    // Maps a window position onto the unit sphere: inside the circle onto the
    // front half, outside it onto the nearest point of the rim.
    void _mapToSphere(const Tuple2f_t& point, Tuple3f_t& result) const;

    // Starts a drag at point.
    void click(const Tuple2f_t& point);

    // Moves the drag to point and, when rotation is given, writes the rotation
    // from the click position to point: (0, 0, 0, 0) when the two positions
    // coincide or are opposite, or before any click.
    void drag(const Tuple2f_t& point, Tuple4f_t* rotation);

    Tuple3f_t startVector;
    Tuple3f_t endVector;
    float widthFactor;
    float heightFactor;
};
