// Mercury to Neptune: mean orbital elements as quadratic polynomials in T
// (Julian centuries from 1900 January 0.5), the periodic perturbations of
// Venus to Neptune, Kepler's equation, and the reduction of the heliocentric
// position to a geocentric ecliptic longitude with the Sun's longitude and
// radius vector. No light time, aberration or nutation.
#pragma once

namespace orvel::astro {

// Values are the body numbers of the chart.
enum class Planet { kMercury = 3, kVenus = 4, kMars = 5, kJupiter = 6, kSaturn = 7, kUranus = 8, kNeptune = 9 };

// The mean anomalies of the first step, normalised degrees. Those of
// Mercury to Saturn feed the perturbations; Uranus and Neptune use theirs
// as M0.
struct PlanetMeanAnomalies {
  double mercury = 0, venus = 0, mars = 0, jupiter = 0, saturn = 0, uranus = 0, neptune = 0;
};
PlanetMeanAnomalies MeanAnomalies(double t);

// The final elements of one planet after its perturbations, in degrees and
// astronomical units, and the term added to its final longitude.
struct PlanetElements {
  double a = 0;               // semi-major axis
  double mean_longitude = 0;  // L
  double e = 0;               // eccentricity
  double inclination = 0;     // i
  double node = 0;            // Omega
  double mean_anomaly = 0;    // M
  double dlambda = 0;         // Uranus and Neptune only; 0 for the others
};
// sun_mean_anomaly is the Sun's normalised mean anomaly (Mars uses it); m
// the mean anomalies of the same t (one set serves every planet of a pass).
PlanetElements ComputePlanetElements(Planet planet, double t, const PlanetMeanAnomalies& m, double sun_mean_anomaly);
PlanetElements ComputePlanetElements(Planet planet, double t, double sun_mean_anomaly);

// Kepler's equation and the projection to a geocentric longitude, then
// dlambda: the planet's longitude in degrees, 0 to 360. sun_longitude and
// sun_radius_vector are the stored (single) values of the Sun.
float GeocentricLongitude(const PlanetElements& elements, float sun_longitude, float sun_radius_vector);

// Both steps for one planet.
float PlanetLongitude(Planet planet, double t, const PlanetMeanAnomalies& m, double sun_mean_anomaly,
                      float sun_longitude, float sun_radius_vector);

}  // namespace orvel::astro
