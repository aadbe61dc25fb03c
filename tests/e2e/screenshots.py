"""Screenshots: a window's pixels as the harness reads them."""


class Image:
    """A screenshot: pixel(x, y) gives (r, g, b), or None outside the picture (a window that
    does not have its size yet)."""

    def __init__(self, width, height, data, little_endian=True):
        self.width = width
        self.height = height
        self.data = data
        self.little_endian = little_endian

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 4
        b = self.data[i:i + 4]
        if self.little_endian:
            return b[2], b[1], b[0]
        return b[1], b[2], b[3]

    def count(self, color, box=None):
        """How many pixels of the box (x, y, width, height) have exactly this colour."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                   if self.pixel(x, y) == color)

    def differs(self, color, box):
        """Whether any pixel of the box (x, y, width, height) has another colour."""
        x0, y0, w, h = box
        return any(self.pixel(x, y) != color for y in range(y0, y0 + h) for x in range(x0, x0 + w))

    def write_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(bytes(c for y in range(self.height) for x in range(self.width)
                          for c in self.pixel(x, y)))
